// The window heard through a real screen reader: Orca runs beside it (run_under_orca.sh), and
// orca_listener.py works the window by keyboard, as a blind user does, and checks what Orca
// says at each step, while this program runs the window against the stand-in site.

#include <QProcess>
#include <QTest>

#include "gui_site.h"
#include "lookups_started.h"

namespace {

// Runs the listener beside the window's event loop, which answers Orca over the bus; what it
// heard at each step goes straight to this program's output.
void run_listener(const QStringList& arguments, int timeout_ms) {
    QVERIFY2(QGuiApplication::platformName() == "xcb",
             qPrintable("not on an X display: " + QGuiApplication::platformName()));
    QProcess listener;
    listener.setProcessChannelMode(QProcess::ForwardedChannels);
    listener.start(QStringLiteral(ORLUMEN_SYSTEM_PYTHON3),
                   QStringList{QStringLiteral(ORLUMEN_ORCA_LISTENER)} + arguments);
    QVERIFY2(listener.waitForStarted(10000), qPrintable(listener.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(listener.state() == QProcess::NotRunning, timeout_ms);
    QCOMPARE(listener.exitStatus(), QProcess::NormalExit);
    QVERIFY2(listener.exitCode() == 0, "the listener did not hear what it waited for");
}

}  // namespace

class orca_speech_test : public QObject {
    Q_OBJECT
  private slots:
    // Only the first key of a window finds no control focused (run on its own: CMakeLists.txt).
    void a_first_shift_tab_is_heard() {
        const auto w = shown_window();
        run_listener({QStringLiteral("shift-tab-first")}, 180000);
    }

    void a_listener_hears_the_server_the_focus_each_outcome_and_each_row() {
        gui_site site;
        const auto w = shown_window(site.where());
        run_listener({}, 780000);
        if (QTest::currentTestFailed()) return;

        // Tabbing into the results started nothing; the first Down looked up row 1's account and
        // the second row 2's, once each.
        QCOMPARE(accounts_looked_up(site),
                 (QStringList{QStringLiteral("바람개비"), QStringLiteral("바람결")}));
    }
};

QTEST_MAIN(orca_speech_test)
#include "orca_speech_test.moc"
