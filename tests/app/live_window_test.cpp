// While a lookup waits on the network the window lives: the event loop keeps turning, paints are
// handled and the status line tells how far the lookup has got; input made meanwhile acts on
// nothing, then or later; Escape stops the lookup; closing the window ends the program.

#include <QAccessible>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>
#include <chrono>

#include "app/event_hook.h"
#include "app/handlers/handlers.h"
#include "broken_site.h"
#include "gui_site.h"
#include "posted_calls.h"
#include "slow_site.h"
#include "table_reading.h"

namespace {

using namespace std::chrono_literals;

// What the window showed while a lookup ran, seen from a timer that ticks inside it.
struct watched_run {
    int ticks = 0;
    int paints = 0;
    bool busy_cursor_throughout = true;
    QStringList messages;          // each new status message, in order
    QStringList progress;          // each new text beside it
    QStringList accessible_names;  // each new accessible name of the status line
};

void note_change(QStringList& seen, const QString& now) {
    if (seen.isEmpty() || seen.back() != now) seen << now;
}

QString progress_shown(const main_window& w) {
    const auto* beside = w.status_line->findChild<QLabel*>("progress");
    return beside ? beside->text() : QStringLiteral("(none)");
}

QString accessible_name(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// Everything a user might do to the window: type into the name field, press Return there and
// the search button, click another row, press Down in the results table, turn the wheel over it,
// change the server.
void do_everything(main_window& w) {
    QTest::keyClicks(w.search_entry, QStringLiteral("abc"));
    QTest::keyClick(w.search_entry, Qt::Key_Return);
    QTest::mouseClick(w.btn_search, Qt::LeftButton);
    QTreeWidget* t = w.treeview;
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                      t->visualItemRect(t->topLevelItem(1)).center());
    QTest::keyClick(t, Qt::Key_Down);
    const QPoint inside = t->viewport()->rect().center();
    QWheelEvent wheel(inside, t->viewport()->mapToGlobal(inside), {}, {0, -120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(t->viewport(), &wheel);
    QTest::keyClick(w.server_combo, Qt::Key_Down);
}

}  // namespace

class live_window_test : public QObject {
    Q_OBJECT
  private slots:
    void the_window_is_served_and_told_how_far_the_search_has_got() {
        // "바람" finds 23 characters, three of them in guilds: three guild pages of 300 ms each.
        watched_run seen;
        slow_site slow(guild_path, 300ms);
        const auto w = shown_window(slow.site.where());
        new event_hook(w->treeview->viewport(), QEvent::Paint, [&seen] { ++seen.paints; });
        w->search_entry->setText(QStringLiteral("바람"));
        QTimer ticker;
        ticker.setInterval(10ms);
        connect(&ticker, &QTimer::timeout, this, [&] {
            ++seen.ticks;
            w->treeview->viewport()->update();
            const QCursor* cursor = QApplication::overrideCursor();
            seen.busy_cursor_throughout &= cursor && cursor->shape() == Qt::WaitCursor;
            note_change(seen.messages, w->status_line->currentMessage());
            note_change(seen.progress, progress_shown(*w));
            note_change(seen.accessible_names, accessible_name(w->status_line));
        });
        ticker.start();
        btn_event(*w);
        ticker.stop();

        QCOMPARE(w->treeview->topLevelItemCount(), 23);
        // Nearly a second of waiting, in turns of at most a few tens of milliseconds.
        QVERIFY2(seen.ticks > 20, qPrintable(QString::number(seen.ticks)));
        QVERIFY2(seen.paints > 5, qPrintable(QString::number(seen.paints)));
        QVERIFY(seen.busy_cursor_throughout);
        // The message says that the search runs; beside it, how far it has got.
        QCOMPARE(seen.messages, QStringList{"캐릭터 검색 중…"});
        // The last page shows too where the search took more than a second: its outcome then
        // keeps its distance from the start's announcement, the window served meanwhile.
        // Nothing shows beside it before the search page is in, which a tick sees only where
        // the page is slower than the first tick.
        QStringList pages = seen.progress;
        if (!pages.isEmpty() && pages.front().isEmpty()) pages.removeFirst();
        if (pages.size() == 4 && pages.back() == "길드 페이지 3/3") pages.removeLast();
        QCOMPARE(pages, (QStringList{"길드 페이지 0/3", "길드 페이지 1/3", "길드 페이지 2/3"}));
        // A screen reader hears the start, and then the outcome, not each step.
        QCOMPARE(seen.accessible_names, QStringList{"캐릭터 검색 중…"});
        QCOMPARE(progress_shown(*w), QString());
        QCOMPARE(w->status_line->currentMessage(),
                 QStringLiteral("캐릭터 검색: 캐릭터 23명을 찾았습니다."));
        QCOMPARE(accessible_name(w->status_line), w->status_line->currentMessage());
        QVERIFY(!QApplication::overrideCursor());
    }

    void input_during_a_lookup_acts_on_nothing_then_or_later() {
        // Finding the account and listing it: two shop questions of 400 ms each.
        slow_site slow(shop_path, 400ms);
        const auto w = active_window(slow.site.where());
        tables::fill(w->treeview,
                     {{"바람결", "", "", "", "", ""}, {"바람개비", "", "", "", "", ""}});
        w->search_entry->setText(QStringLiteral("그대로"));
        slow.site.forget_requests();

        QTimer::singleShot(150ms, w->window.get(), [&] { do_everything(*w); });
        select_row(w->treeview, 0);  // runs clicked_aid
        QCOMPARE(w->entry_aid->text(), QStringLiteral("windmill"));
        QCOMPARE(w->treeview1->topLevelItemCount(), 6);

        const auto untouched = [&] {
            QCOMPARE(w->search_entry->text(), QStringLiteral("그대로"));
            QCOMPARE(selected_row(w->treeview), 0);
            QCOMPARE(w->server_combo->currentIndex(), 0);
            QCOMPARE(w->treeview->topLevelItemCount(), 2);
            const std::vector<logged_request> asked = slow.site.requests();
            QCOMPARE(asked.size(), std::size_t{2});  // is_char and user_char, nothing else
            for (const logged_request& r : asked) QCOMPARE(r.path, shop_path);
        };
        untouched();
        // Nothing was kept to act later either: what would act later waits in the event loop's
        // queue, and has run once a call posted now has.
        QVERIFY(posted_until_now_delivered());
        untouched();
        QCOMPARE(w->status_line->currentMessage(),
                 QStringLiteral("계정 조회: 캐릭터 6명을 찾았습니다."));

        // The same input with no lookup running does act: it was the lookup that held it off.
        slow.delay = 0ms;
        w->treeview->clearSelection();
        QTest::keyClicks(w->search_entry, QStringLiteral("abc"));
        QCOMPARE(w->search_entry->text(), QStringLiteral("그대로abc"));
        QTest::keyClick(w->server_combo, Qt::Key_Down);
        QCOMPARE(w->server_combo->currentIndex(), 1);
    }

    void escape_stops_the_lookup_at_once() {
        // Each guild page would take 3 s; Escape comes during the first.
        slow_site slow(guild_path, 3s);
        const auto w = active_window(slow.with_run_timeout(60s));
        tables::fill(w->treeview, {{"old", "", "", "", "", ""}});
        w->search_entry->setText(QStringLiteral("바람"));
        QElapsedTimer since_escape;
        QTimer::singleShot(300ms, w->window.get(), [&] {
            since_escape.start();
            QTest::keyClick(w->window.get(), Qt::Key_Escape);
        });
        btn_event(*w);
        // About 100 ms is the aim; a loaded machine gets a wide margin, still short of the page.
        QVERIFY2(since_escape.isValid() && since_escape.elapsed() < 1500,
                 qPrintable(QString::number(since_escape.elapsed())));
        QCOMPARE(w->status_line->currentMessage(), QStringLiteral("캐릭터 검색: 중지했습니다."));
        QCOMPARE(w->treeview->topLevelItemCount(), 0);
        QVERIFY(!QApplication::overrideCursor());

        // Stopped while finding an account: the account ID field and table keep what they held,
        // and no listing runs.
        slow_site slow_shop(shop_path, 3s);
        w->lookup_settings = slow_shop.with_run_timeout(60s);
        tables::fill(w->treeview, {{"바람결", "", "", "", "", ""}});
        tables::fill(w->treeview1, {{"a", "b", "before"}});
        w->entry_aid->setText(QStringLiteral("before"));
        QTimer::singleShot(300ms, w->window.get(),
                           [&] { QTest::keyClick(w->treeview, Qt::Key_Escape); });
        select_row(w->treeview, 0);
        QCOMPARE(w->status_line->currentMessage(), QStringLiteral("계정 찾기: 중지했습니다."));
        QCOMPARE(w->entry_aid->text(), QStringLiteral("before"));
        QCOMPARE(row_cells(w->treeview1, 0), (QStringList{"1", "a", "b", "before"}));
        QCOMPARE(slow_shop.site.requests().size(), std::size_t{1});

        // The window is usable again.
        slow.delay = 0ms;
        w->lookup_settings = slow.site.where();
        btn_event(*w);
        QCOMPARE(w->treeview->topLevelItemCount(), 23);
    }

    // Last: it ends the application's event loop.
    void closing_the_window_mid_search_ends_the_program() {
        slow_site slow(guild_path, 3s);
        const auto w = shown_window(slow.with_run_timeout(60s));
        w->search_entry->setText(QStringLiteral("바람"));
        QElapsedTimer since_close;
        QTimer::singleShot(0ms, w->window.get(), [&] { btn_event(*w); });
        QTimer::singleShot(300ms, w->window.get(), [&] {
            since_close.start();
            QVERIFY(!w->window->close());  // not yet: the search is stopped first
        });
        const int status = QApplication::exec();
        QCOMPARE(status, 0);
        QVERIFY2(since_close.isValid() && since_close.elapsed() < 1500,
                 qPrintable(QString::number(since_close.elapsed())));
        QVERIFY(!w->window->isVisible());
        QCOMPARE(w->status_line->currentMessage(), QStringLiteral("캐릭터 검색: 중지했습니다."));
    }
};

QTEST_MAIN(live_window_test)
#include "live_window_test.moc"
