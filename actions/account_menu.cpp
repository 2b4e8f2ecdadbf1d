#include "actions/account_menu.h"

#include <QMainWindow>
#include <QMenu>
#include <QTreeWidget>
#include <functional>
#include <utility>

#include "actions/row_actions.h"
#include "app/run/start_after_call.h"
#include "app/run/window_run.h"
#include "app/utf8_text.h"
#include "app/window/main_window.h"

QMenu* build_account_menu(main_window& w) {
    auto* menu = new QMenu(w.window.get());
    menu->setObjectName("account_menu");
    menu->setTearOffEnabled(false);
    main_window* const at = &w;
    const auto entry = [menu](const char* label, std::function<void()> action) {
        QAction* item = menu->addAction(from_utf8(label));
        if (!action) {
            item->setEnabled(false);
            return;
        }
        // The menu closes before the entry acts, however it was chosen: the mouse and the keys
        // close it themselves, but a screen reader's or voice control's press (AT-SPI's action,
        // UI Automation's Invoke) only triggers the entry, and the menu left open would take the
        // next click just to close.
        QObject::connect(item, &QAction::triggered, menu, &QMenu::hide);
        QObject::connect(item, &QAction::triggered, menu, std::move(action));
    };
    const auto at_once = [at](void (*action)(main_window&)) {
        return [at, action] { action(*at); };
    };
    entry("  캐릭명 복사", at_once(name_copy));
    entry("  길드명 복사", {});
    menu->addSeparator();
    entry("  C-Code 복사", at_once(c_code_copy));
    entry("  계정 ID 복사", at_once(aid_copy));
    menu->addSeparator();
    // Its search begins once the menu has closed and the entry's call has returned.
    entry("  캐릭명으로 검색", start_after_call(w, name_search));
    entry("  길드원 검색", {});
    return menu;
}

void pop_up_account_menu(main_window& w, QTreeWidgetItem* row, const QPoint& at) {
    if (run_in_progress()) return;
    if (row) {
        w.treeview1->setCurrentItem(row);
    } else {
        w.treeview1->clearSelection();
        w.treeview1->setCurrentItem(nullptr);
    }
    // exec() returns once the menu has closed and releases the pointer grab it took.
    w.account_menu->exec(at);
}

void r_click(main_window& w, const QPoint& pos, const QPoint& global_pos) {
    if (run_in_progress()) return;
    // Only the pointer's height picks the row.
    pop_up_account_menu(w, w.treeview1->itemAt(QPoint(0, pos.y())), global_pos);
}

void menu_key(main_window& w) {
    if (run_in_progress()) return;
    QTreeWidget* table = w.treeview1;
    const QList<QTreeWidgetItem*> selected = table->selectedItems();
    QTreeWidgetItem* row = selected.isEmpty() ? nullptr : selected.front();
    // Beside the row: just below it, at its left edge; with no row, at the table's first row.
    QPoint at;
    if (row) {
        table->scrollToItem(row);
        at = table->visualItemRect(row).bottomLeft();
    }
    pop_up_account_menu(w, row, table->viewport()->mapToGlobal(at));
}
