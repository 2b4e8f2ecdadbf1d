// Windows: while a slow search runs, another process's SendMessageTimeout(WM_NULL) to the window
// is answered at once and IsHungAppWindow stays false, as Windows and its "not responding" check
// see a window. Run on Qt's windows platform (under Wine on a display), with the probe beside it.

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <chrono>

#include "app/handlers/handlers.h"
#include "broken_site.h"
#include "gui_site.h"
#include "net/warm_up.h"
#include "slow_site.h"

using namespace std::chrono_literals;

class answering_window_test : public QObject {
    Q_OBJECT
  private slots:
    void the_window_answers_throughout_a_slow_search() {
        // "바람" asks for three guild pages: a search of about 4.5 s.
        slow_site slow(guild_path, 1500ms);
        const auto w = active_window(slow.site.where());
        // As the program starts: the libraries' one-time set-up (under Wine, reading the system
        // store's roots) is paid before the window takes input.
        net::warm_up(w->lookup_settings.options);
        w->search_entry->setText(QStringLiteral("바람"));

        QProcess probe;
        probe.start(QDir(QCoreApplication::applicationDirPath())
                        .filePath(QStringLiteral("window_answer_probe.exe")),
                    {QString::fromUtf8(window_title), QStringLiteral("3500")});
        QVERIFY(probe.waitForStarted(10000));
        btn_event(*w);
        QCOMPARE(w->treeview->topLevelItemCount(), 23);
        QVERIFY(probe.state() == QProcess::NotRunning || probe.waitForFinished(20000));
        const QString said = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
        qInfo("probe: %s", qPrintable(said));
        QCOMPARE(probe.exitCode(), 0);

        // "asked N longest_ms X at_ms T hung H unanswered U"
        const QStringList f = said.split(' ');
        QCOMPARE(f.size(), 10);
        QVERIFY2(f[1].toInt() > 20, "the probe asked too rarely to tell");
        // About 100 ms is the aim; a loaded machine under Wine gets a margin, far short of the
        // seconds a waiting search would take.
        QVERIFY2(f[3].toDouble() < 500, qPrintable(said));
        QCOMPARE(f[7], QStringLiteral("0"));
        QCOMPARE(f[9], QStringLiteral("0"));
    }
};

QTEST_MAIN(answering_window_test)
#include "answering_window_test.moc"
