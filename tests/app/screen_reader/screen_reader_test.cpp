// The window as a screen reader works it: a real AT-SPI client (screen_reader_client.py, with
// pyatspi) finds the controls, types, presses and chooses through the accessibility bus, and
// reads the tables and the status line while this program runs the window against the stand-in
// site. run_under_atspi.sh starts the display, the session bus and the accessibility bus.

#include <QClipboard>
#include <QMenu>
#include <QProcess>
#include <QTest>

#include "gui_site.h"
#include "lookups_started.h"

class screen_reader_test : public QObject {
    Q_OBJECT
  private slots:
    void a_screen_reader_searches_chooses_and_hears_each_outcome() {
        gui_site site;
        const auto w = active_window(site.where());
        QVERIFY2(QGuiApplication::platformName() == "xcb",
                 qPrintable("not on an X display: " + QGuiApplication::platformName()));

        // The client runs beside the window's event loop, which answers it over the bus.
        QProcess client;
        client.setProcessChannelMode(QProcess::MergedChannels);
        // A client that gave up while the account menu was up would leave this test in the
        // menu's own event loop.
        QObject::connect(&client, &QProcess::finished, w->account_menu, &QMenu::close);
        client.start(QStringLiteral(ORLUMEN_SYSTEM_PYTHON3),
                     {QStringLiteral(ORLUMEN_SCREEN_READER_CLIENT)});
        QVERIFY2(client.waitForStarted(10000), qPrintable(client.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(client.state() == QProcess::NotRunning, 180000);
        const QByteArray said = client.readAll();
        qInfo("%s", said.constData());
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QVERIFY2(client.exitCode() == 0, said.constData());

        // Choosing the row looked up that one character's account, once.
        QCOMPARE(accounts_looked_up(site), QStringList{QStringLiteral("바람결")});
        // The menu entries pressed through AT-SPI copied the second row's C-Code, then the first
        // row's, from a menu opened by the next right click: none was spent on an open menu.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("813-338"));
        QVERIFY(!w->account_menu->isVisible());
    }
};

QTEST_MAIN(screen_reader_test)
#include "screen_reader_test.moc"
