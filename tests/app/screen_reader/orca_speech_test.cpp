// The window heard through a real screen reader: Orca runs beside it (run_under_orca.sh), and
// orca_listener.py works the window by keyboard, as a blind user does, and checks what Orca
// says at each step, while this program runs the window against the stand-in site.

#include <QProcess>
#include <QTest>

#include "gui_site.h"
#include "lookups_started.h"

class orca_speech_test : public QObject {
    Q_OBJECT
  private slots:
    void a_listener_hears_the_server_the_focus_each_outcome_and_each_row() {
        gui_site site;
        const auto w = shown_window(site.where());
        QVERIFY2(QGuiApplication::platformName() == "xcb",
                 qPrintable("not on an X display: " + QGuiApplication::platformName()));

        // The listener runs beside the window's event loop, which answers Orca over the bus; what
        // it heard at each step goes straight to this program's output.
        QProcess listener;
        listener.setProcessChannelMode(QProcess::ForwardedChannels);
        listener.start(QStringLiteral(ORLUMEN_SYSTEM_PYTHON3),
                       {QStringLiteral(ORLUMEN_ORCA_LISTENER)});
        QVERIFY2(listener.waitForStarted(10000), qPrintable(listener.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(listener.state() == QProcess::NotRunning, 780000);
        QCOMPARE(listener.exitStatus(), QProcess::NormalExit);
        QVERIFY2(listener.exitCode() == 0, "the listener did not hear what it waited for");

        // Tabbing into the results started nothing; the first Down looked up row 1's account and
        // the second row 2's, once each.
        QCOMPARE(accounts_looked_up(site),
                 (QStringList{QStringLiteral("바람개비"), QStringLiteral("바람결")}));
    }
};

QTEST_MAIN(orca_speech_test)
#include "orca_speech_test.moc"
