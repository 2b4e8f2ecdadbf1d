// The account table's popup menu: its entries, the right click that opens it, and what each
// entry does with the row under the pointer.

#include "actions/account_menu.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include "app/handlers/handlers.h"
#include "gui_site.h"
#include "menu_watch.h"
#include "table_reading.h"

namespace {

QAction* entry(const main_window& w, const QString& label) {
    for (QAction* a : w.account_menu->actions())
        if (a->text() == label) return a;
    return nullptr;
}

// Presses the right button on the account table's rows at the given point and, while the menu is
// up, chooses the entry (or just closes the menu). Returns whether the menu was seen open, and
// where.
menu_seen right_click_at(main_window& w, const QPoint& at, const QString& choose = {}) {
    return while_menu_is_up(
        w, [&] { QTest::mousePress(w.treeview1->viewport(), Qt::RightButton, {}, at); },
        [&] {
            if (QAction* a = choose.isEmpty() ? nullptr : entry(w, choose)) a->trigger();
        });
}

bool right_click(main_window& w, int y, const QString& choose = {}) {
    return right_click_at(w, QPoint(30, y), choose).opened;
}

int row_middle(const main_window& w, int row) {
    return w.treeview1->visualItemRect(w.treeview1->topLevelItem(row)).center().y();
}

}  // namespace

class account_menu_test : public QObject {
    Q_OBJECT
  private slots:
    void entries_in_order_with_the_guild_ones_disabled() {
        gui_site site;
        const auto w = shown_window(site.where());
        const QList<QAction*> actions = w->account_menu->actions();
        const QStringList labels = {"  캐릭명 복사",     "  길드명 복사",  "",
                                    "  C-Code 복사",     "  계정 ID 복사", "",
                                    "  캐릭명으로 검색", "  길드원 검색"};
        QCOMPARE(actions.size(), labels.size());
        for (int i = 0; i < actions.size(); ++i) {
            QCOMPARE(actions[i]->isSeparator(), labels[i].isEmpty());
            QCOMPARE(actions[i]->text(), labels[i]);
            const bool guild = labels[i].contains(QStringLiteral("길드"));
            QCOMPARE(actions[i]->isEnabled(), !guild);
        }
        QVERIFY(!w->account_menu->isTearOffEnabled());
    }

    void the_menu_opens_at_the_pointer_on_the_screen() {
        gui_site site;
        const auto w = shown_window(site.where());
        w->window->move(37, 23);  // so that no position on the screen equals one in the table
        QTest::qWait(0);
        list_account(*w, "windmill");
        QWidget* viewport = w->treeview1->viewport();
        const QPoint at(25 + 7, row_middle(*w, 1));
        const QPoint pointer = viewport->mapToGlobal(at);
        QVERIFY2(pointer != at, "the table lies at the screen's origin; the test needs it not to");
        // The menu fits there, so the toolkit has no reason to move it.
        const QRect screen = w->window->screen()->availableGeometry();
        QVERIFY(screen.contains(QRect(pointer, w->account_menu->sizeHint())));

        const menu_seen seen = right_click_at(*w, at);
        QVERIFY(seen.opened);
        QCOMPARE(seen.top_left, pointer);
    }

    void right_click_selects_the_row_under_the_pointer_and_the_entries_copy_its_cells() {
        gui_site site;
        const auto w = shown_window(site.where());
        list_account(*w, "windmill");
        QCOMPARE(w->treeview1->topLevelItemCount(), 6);
        select_row(w->treeview1, 0);

        struct copy_case {
            QString label;
            int row;
            QString expected;
        };
        const copy_case cases[] = {
            {QStringLiteral("  캐릭명 복사"), 1, QStringLiteral("바람결")},
            {QStringLiteral("  C-Code 복사"), 0, QStringLiteral("813-338")},
            {QStringLiteral("  계정 ID 복사"), 3, QStringLiteral("windmill")},
        };
        for (const copy_case& c : cases) {
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            QVERIFY(right_click(*w, row_middle(*w, c.row), c.label));
            QCOMPARE(w->treeview1->selectedItems().size(), 1);
            QCOMPARE(w->treeview1->indexOfTopLevelItem(w->treeview1->selectedItems().front()),
                     c.row);
            QCOMPARE(QGuiApplication::clipboard()->text(), c.expected);
        }
    }

    void right_click_below_the_rows_selects_nothing_and_copies_nothing() {
        gui_site site;
        const auto w = shown_window(site.where());
        for (const char* aid : {"windmill", "no-such-account"}) {
            list_account(*w, aid);
            if (w->treeview1->topLevelItemCount() > 0) select_row(w->treeview1, 0);
            for (const QString& label :
                 {QStringLiteral("  캐릭명 복사"), QStringLiteral("  C-Code 복사"),
                  QStringLiteral("  계정 ID 복사")}) {
                QGuiApplication::clipboard()->setText(QStringLiteral("before"));
                QVERIFY(right_click(*w, w->treeview1->viewport()->height() - 2, label));
                QVERIFY(w->treeview1->selectedItems().isEmpty());
                QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
            }
            // Search by name only empties the name field.
            w->search_entry->setText(QStringLiteral("바람"));
            tables::fill(w->treeview, {{"kept", "", "", "", "", ""}});
            QVERIFY(right_click(*w, w->treeview1->viewport()->height() - 2,
                                QStringLiteral("  캐릭명으로 검색")));
            QCOMPARE(w->search_entry->text(), QString());
            QCOMPARE(w->treeview->topLevelItemCount(), 1);
            tables::clear(w->treeview);
        }
    }

    void search_by_name_refills_the_results_and_keeps_the_account_side() {
        gui_site site;
        const auto w = shown_window(site.where());
        list_account(*w, "windmill");
        w->search_entry->setText(QStringLiteral("something else"));
        site.forget_requests();

        QVERIFY(right_click(*w, row_middle(*w, 1), QStringLiteral("  캐릭명으로 검색")));
        QCOMPARE(w->search_entry->text(), QStringLiteral("바람결"));
        QCOMPARE(w->treeview->topLevelItemCount(), 1);
        QCOMPARE(w->treeview->topLevelItem(0)->text(1), QStringLiteral("바람결"));
        QCOMPARE(w->entry_aid->text(), QStringLiteral("windmill"));
        QCOMPARE(w->treeview1->topLevelItemCount(), 6);
        for (const logged_request& r : site.requests())
            QVERIFY2(r.path != "/tarnivex_new/ajax.pmx", "the search asked the shop");
    }

    // A screen reader's or voice control's press (AT-SPI's action and UI Automation's Invoke take
    // this path) closes the menu as a click does, the entry acting all the same.
    void an_entry_pressed_through_its_accessible_side_closes_the_menu() {
        gui_site site;
        const auto w = shown_window(site.where());
        list_account(*w, "windmill");
        struct press_case {
            QString label;
            QString copied;
        };
        const press_case cases[] = {
            {QStringLiteral("  캐릭명 복사"), QStringLiteral("바람결")},
            {QStringLiteral("  C-Code 복사"), QStringLiteral("813-336")},
            {QStringLiteral("  계정 ID 복사"), QStringLiteral("windmill")},
        };
        for (const press_case& c : cases) {
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            bool pressed = false, open_after = true;
            const menu_seen seen = while_menu_is_up(
                *w,
                [&] {
                    QTest::mousePress(w->treeview1->viewport(), Qt::RightButton, {},
                                      QPoint(30, row_middle(*w, 1)));
                },
                [&] {
                    QAccessibleInterface* menu =
                        QAccessible::queryAccessibleInterface(w->account_menu);
                    for (int i = 0; menu != nullptr && i < menu->childCount(); ++i) {
                        QAccessibleInterface* item = menu->child(i);
                        if (item->text(QAccessible::Name) != c.label) continue;
                        item->actionInterface()->doAction(
                            QAccessibleActionInterface::pressAction());
                        pressed = true;
                        open_after = w->account_menu->isVisible();
                    }
                });
            QVERIFY(seen.opened);
            QVERIFY2(pressed, qPrintable("no accessible entry named " + c.label));
            QVERIFY2(!open_after, qPrintable(c.label + " left the menu open"));
            QCOMPARE(QGuiApplication::clipboard()->text(), c.copied);
        }
    }

    void the_guild_entries_can_never_be_chosen() {
        gui_site site;
        const auto w = shown_window(site.where());
        list_account(*w, "windmill");
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        w->search_entry->setText(QStringLiteral("x"));
        for (const QString& label :
             {QStringLiteral("  길드명 복사"), QStringLiteral("  길드원 검색")}) {
            QVERIFY(right_click(*w, row_middle(*w, 0), label));
            QVERIFY(!entry(*w, label)->isEnabled());
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(w->search_entry->text(), QStringLiteral("x"));
    }
};

QTEST_MAIN(account_menu_test)
#include "account_menu_test.moc"
