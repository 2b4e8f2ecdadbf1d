#pragma once

// What the account table's popup menu looked like while it was up: the menu runs its own event
// loop, so a test looks at it from a timer that fires inside that loop.

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "app/handlers/handlers.h"
#include "app/window/main_window.h"

struct menu_seen {
    bool opened = false;
    QPoint top_left;    // on the screen
    int selected = -1;  // the account table's selected row while the menu was up, -1 for none
};

// Runs `open` and, while a menu it opens is up, notes it, runs `while_up` on it (choosing an
// entry, pressing keys) and closes it if that did not. Returns what was seen.
inline menu_seen while_menu_is_up(main_window& w, const std::function<void()>& open,
                                  const std::function<void()>& while_up = {}) {
    menu_seen seen;
    QTimer::singleShot(0, [&] {
        seen.opened = w.account_menu->isVisible();
        seen.top_left = w.account_menu->geometry().topLeft();
        const QList<QTreeWidgetItem*> selected = w.treeview1->selectedItems();
        if (!selected.isEmpty()) seen.selected = w.treeview1->indexOfTopLevelItem(selected.front());
        if (while_up) while_up();
        w.account_menu->close();
    });
    open();
    QTest::qWait(0);  // where no menu opened, the timer fires here
    return seen;
}

// Lists the account in the account table, for the menu to work on.
inline void list_account(main_window& w, const char* aid) {
    w.entry_aid->setText(QString::fromUtf8(aid));
    btn_aid_act(w);
}
