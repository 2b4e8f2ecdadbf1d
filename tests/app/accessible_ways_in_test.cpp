// One lookup at a time, whatever asks: while a search waits on slow guild pages, every action
// that Qt's accessible interfaces offer a screen reader (the bridges of AT-SPI and UI Automation
// call these same interfaces) is tried on every control, and none of them starts a lookup or
// changes what the window shows, then or after the search.

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <functional>
#include <vector>

#include "accessible_side.h"
#include "app/handlers/handlers.h"
#include "broken_site.h"
#include "gui_site.h"
#include "lookups_started.h"
#include "posted_calls.h"
#include "slow_site.h"
#include "table_reading.h"

namespace {

using namespace std::chrono_literals;

void act(QObject* object, const QString& action) {
    QAccessibleActionInterface* actions = accessible(object)->actionInterface();
    if (actions == nullptr || !actions->actionNames().contains(action))
        qFatal("no action %s", qPrintable(action));
    actions->doAction(action);
}

QAccessibleInterface* menu_entry(QMenu* menu, const QString& label) {
    QAccessibleInterface* m = accessible(menu);
    for (int i = 0; i < m->childCount(); ++i)
        if (m->child(i)->text(QAccessible::Name) == label) return m->child(i);
    qFatal("no menu entry %s", qPrintable(label));
}

// A table's cell chosen or unchosen as a reader does it; the table the run cleared has none.
void toggle_cell(QTreeWidget* table, int row) {
    if (row >= table->topLevelItemCount()) return;
    QAccessibleInterface* cell = accessible(table)->tableInterface()->cellAt(row, 1);
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

// Every way in, each as a screen reader takes it.
struct way_in {
    const char* what;
    std::function<void(main_window&)> take;
};

std::vector<way_in> ways_in(QAccessibleInterface* kept_menu_entry) {
    const auto press = QAccessibleActionInterface::pressAction();
    return {
        {"press the search button", [=](main_window& w) { act(w.btn_search, press); }},
        {"press the account button", [=](main_window& w) { act(w.btn_aid, press); }},
        {"set the name field's value",
         [](main_window& w) { accessible(w.search_entry)->setText(QAccessible::Value, "x"); }},
        {"edit the account ID field",
         [](main_window& w) {
             accessible(w.entry_aid)->editableTextInterface()->replaceText(0, 6, "edited");
         }},
        {"insert into the name field",
         [](main_window& w) {
             accessible(w.search_entry)->editableTextInterface()->insertText(0, "y");
         }},
        {"choose a result row",
         [](main_window& w) { accessible(w.treeview)->tableInterface()->selectRow(3); }},
        {"toggle a result cell", [](main_window& w) { toggle_cell(w.treeview, 5); }},
        {"toggle an account cell", [](main_window& w) { toggle_cell(w.treeview1, 2); }},
        {"unchoose the chosen account row",
         [](main_window& w) { accessible(w.treeview1)->tableInterface()->unselectRow(1); }},
        {"choose another account row",
         [](main_window& w) { accessible(w.treeview1)->tableInterface()->selectRow(0); }},
        {"open the drop-down's list",
         [](main_window& w) { act(w.server_combo, QAccessibleActionInterface::showMenuAction()); }},
        {"press a kept menu entry",
         [=](main_window&) { kept_menu_entry->actionInterface()->doAction(press); }},
    };
}

const QString search_done = QStringLiteral("캐릭터 검색: 캐릭터 23명을 찾았습니다.");

}  // namespace

class accessible_ways_in_test : public QObject {
    Q_OBJECT
  private slots:
    void no_way_in_acts_during_a_run_data() {
        QTest::addColumn<std::string>("slow_path");
        QTest::addColumn<bool>("search");
        QTest::newRow("a search") << guild_path << true;
        QTest::newRow("an account listing") << shop_path << false;
    }

    void no_way_in_acts_during_a_run() {
        QFETCH(std::string, slow_path);
        QFETCH(bool, search);
        slow_site slow(slow_path);
        const auto w = shown_window(slow.with_run_timeout(60s));
        // What the window holds before: a search's results, the account of its first row listed
        // and the second character of that account chosen.
        w->search_entry->setText(QStringLiteral("바람"));
        btn_event(*w);
        select_row(w->treeview, 0);
        QVERIFY(w->treeview1->topLevelItemCount() > 1);
        select_row(w->treeview1, 1);
        const QStringList results = column_cells(w->treeview, 1);
        const QStringList accounts = column_cells(w->treeview1, 1);
        const QString account_id = w->entry_aid->text();
        QAccessibleInterface* kept =
            menu_entry(w->account_menu, QStringLiteral("  캐릭명으로 검색"));
        slow.site.forget_requests();

        // Three guild pages, or the one shop answer, each held long enough that the run is
        // still waiting when the actions come, and when a pressed button clicks after them.
        slow.delay = search ? 300ms : 1000ms;
        const std::vector<way_in> ways = ways_in(kept);
        QStringList acted;
        QSignalSpy search_clicks(w->btn_search, &QPushButton::clicked);
        QSignalSpy account_clicks(w->btn_aid, &QPushButton::clicked);
        QTimer::singleShot(200ms, w->window.get(), [&] {
            for (const way_in& way : ways) {
                way.take(*w);
                acted << way.what;
            }
        });
        if (search)
            btn_event(*w);
        else
            btn_aid_act(*w);
        QCOMPARE(acted.size(), static_cast<qsizetype>(ways.size()));
        // A pressed button clicks from Qt's timer a moment after the press, perhaps only after the
        // run: once both have, and what they or any other way in left queued has run, whatever a
        // refused action would have started has started.
        QTRY_COMPARE_WITH_TIMEOUT(search_clicks.count(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(account_clicks.count(), 1, 10000);
        QVERIFY(posted_until_now_delivered());

        const std::vector<logged_request> log = slow.site.requests();
        if (search) {
            QCOMPARE(log.front().path, search_path);
            for (std::size_t i = 1; i < log.size(); ++i)
                QVERIFY2(log[i].path == guild_path, log[i].target.c_str());
            QCOMPARE(column_cells(w->treeview, 1), results);
            QVERIFY(w->treeview->selectedItems().isEmpty());
            QCOMPARE(column_cells(w->treeview1, 1), accounts);
            QCOMPARE(selected_row(w->treeview1), 1);
            QCOMPARE(w->status_line->currentMessage(), search_done);
        } else {
            QCOMPARE(log.size(), std::size_t{1});
            QCOMPARE(log.front().path, shop_path);
            QCOMPARE(column_cells(w->treeview, 1), results);
            QCOMPARE(selected_row(w->treeview), 0);
            QCOMPARE(column_cells(w->treeview1, 1), accounts);
            QVERIFY(w->treeview1->selectedItems().isEmpty());
            QCOMPARE(w->status_line->currentMessage(),
                     QStringLiteral("계정 조회: 캐릭터 %1명을 찾았습니다.").arg(accounts.size()));
        }
        for (int row = 0; row < w->treeview->topLevelItemCount(); ++row)
            QCOMPARE(row_cells(w->treeview, row).front(), QString::number(row + 1));
        QCOMPARE(w->search_entry->text(), QStringLiteral("바람"));
        QCOMPARE(w->entry_aid->text(), account_id);
        QCOMPARE(w->server_combo->currentIndex(), 0);
        QVERIFY(!w->server_combo->view()->isVisible());
        QVERIFY(!w->btn_search->isDown());
        QVERIFY(!w->btn_aid->isDown());

        // After the run every way in works again: the row chosen is looked up.
        slow.delay = 0ms;
        slow.site.forget_requests();
        QVERIFY(accessible(w->treeview)->tableInterface()->selectRow(2));
        QTRY_COMPARE(accounts_looked_up(slow.site), QStringList{results.at(2)});
    }

    void escape_after_a_refused_press_stops_the_search() {
        slow_site slow(guild_path, 300ms);
        const auto w = active_window(slow.with_run_timeout(60s));
        w->search_entry->setText(QStringLiteral("바람"));
        QSignalSpy clicks(w->btn_search, &QPushButton::clicked);
        QTimer::singleShot(200ms, w->window.get(), [&] {
            act(w->btn_search, QAccessibleActionInterface::pressAction());
            QTest::keyClick(w->search_entry, Qt::Key_Escape);
        });
        btn_event(*w);
        QCOMPARE(w->status_line->currentMessage(), QStringLiteral("캐릭터 검색: 중지했습니다."));
        // The pressed button clicks from Qt's timer, perhaps after the stopped run; anything the
        // click left queued runs before the window is looked at.
        QTRY_COMPARE_WITH_TIMEOUT(clicks.count(), 1, 10000);
        QVERIFY(posted_until_now_delivered());
        QVERIFY(!w->btn_search->isDown());
        QCOMPARE(w->status_line->currentMessage(), QStringLiteral("캐릭터 검색: 중지했습니다."));
        QCOMPARE(w->treeview->topLevelItemCount(), 0);
        int searches = 0;
        for (const logged_request& r : slow.site.requests()) searches += r.path == search_path;
        QCOMPARE(searches, 1);
    }

    void a_row_chosen_through_the_interface_is_looked_up_after_the_call_returns() {
        slow_site slow(shop_path, 0ms);
        const auto w = shown_window(slow.with_run_timeout(60s));
        w->search_entry->setText(QStringLiteral("바람"));
        btn_event(*w);
        QCOMPARE(w->treeview->topLevelItemCount(), 23);
        QCoreApplication::processEvents();  // lays the rows out, as a reader finds them
        slow.site.forget_requests();
        // The call only chooses; the lookup it starts begins once the event loop turns again.
        toggle_cell(w->treeview, 1);
        QCOMPARE(selected_row(w->treeview), 1);
        QVERIFY(accounts_looked_up(slow.site).isEmpty());
        QCOMPARE(w->treeview1->topLevelItemCount(), 0);
        QTRY_VERIFY(w->treeview1->topLevelItemCount() > 0);
        QCOMPARE(accounts_looked_up(slow.site), QStringList{row_cells(w->treeview, 1).at(1)});
    }
};

QTEST_MAIN(accessible_ways_in_test)
#include "accessible_ways_in_test.moc"
