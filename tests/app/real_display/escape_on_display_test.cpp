// On a real X display, Escape pressed on the keyboard (xdotool, through the X server) in the
// middle of a slow search stops it at once: the table it cleared stays empty and the status line
// says it was stopped. run_on_display.sh starts the display.

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <chrono>
#include <cstdint>

#include "app/handlers/handlers.h"
#include "broken_site.h"
#include "gui_site.h"
#include "slow_site.h"

namespace {

using namespace std::chrono_literals;

// Starts its clock when the X server hands the program a key press, before Qt reads it.
struct key_press_clock : QAbstractNativeEventFilter {
    key_press_clock() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~key_press_clock() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        // An xcb event's first byte is its type, the top bit set for one sent by a client.
        constexpr std::uint8_t key_press = 2;
        if (type == "xcb_generic_event_t" && !pressed.isValid() &&
            (static_cast<const std::uint8_t*>(message)[0] & 0x7f) == key_press)
            pressed.start();
        return false;
    }
    QElapsedTimer pressed;
};

}  // namespace

class escape_on_display_test : public QObject {
    Q_OBJECT
  private slots:
    void escape_pressed_on_the_keyboard_stops_a_slow_search() {
        // Each guild page would take 5 s.
        slow_site slow(guild_path, 5s);
        const auto w = active_window(slow.with_run_timeout(60s));
        w->search_entry->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return w->search_entry->hasFocus(); }, 5000));
        w->search_entry->setText(QStringLiteral("바람"));

        const key_press_clock clock;
        QProcess keyboard;
        keyboard.start(QStringLiteral("xdotool"),
                       {"sleep", "0.5", "key", "--clearmodifiers", "Escape"});
        QElapsedTimer whole;
        whole.start();
        btn_event(*w);
        const qint64 after_key = clock.pressed.isValid() ? clock.pressed.elapsed() : -1;
        // It has usually ended during the search, its end seen there.
        QVERIFY(keyboard.state() == QProcess::NotRunning || keyboard.waitForFinished(10000));
        QCOMPARE(keyboard.exitCode(), 0);

        QVERIFY2(clock.pressed.isValid(), "no key press reached the program");
        qInfo("from the key press to the search's end: %lld ms", static_cast<long long>(after_key));
        // About 100 ms is the aim; a loaded machine gets a margin, still far short of the page.
        QVERIFY2(after_key < 1500, qPrintable(QString::number(after_key)));
        QVERIFY2(whole.elapsed() < 4000, qPrintable(QString::number(whole.elapsed())));
        QCOMPARE(w->status_line->currentMessage(), QStringLiteral("캐릭터 검색: 중지했습니다."));
        QCOMPARE(w->treeview->topLevelItemCount(), 0);
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(escape_on_display_test)
#include "escape_on_display_test.moc"
