#include "program/composition.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>
#include <utility>

#include "actions/account_menu.h"
#include "app/accessibility/accessibility.h"
#include "app/event_hook.h"
#include "app/handlers/handlers.h"
#include "app/run/start_after_call.h"
#include "app/run/window_run.h"

namespace {

bool right_press(const QEvent* event) {
    return event->type() == QEvent::MouseButtonPress &&
           static_cast<const QMouseEvent*>(event)->button() == Qt::RightButton;
}

// The account table's menu opens on the right press itself, on every platform (Windows sends its
// context menu event only at the release), on the rows and on the heading, which lies outside the
// rows' viewport; from the keyboard, the menu key and Shift+F10 open it. Qt's own context menu
// events are turned off, so that no second menu follows.
void wire_account_menu(main_window& w) {
    main_window* const at = &w;
    QTreeWidget* table = w.treeview1;
    table->setContextMenuPolicy(Qt::PreventContextMenu);
    new event_gate(table->viewport(), [at](QEvent* event) {
        if (!right_press(event)) return false;
        const auto* press = static_cast<QMouseEvent*>(event);
        r_click(*at, press->position().toPoint(), press->globalPosition().toPoint());
        return true;
    });
    new event_gate(table->header()->viewport(), [at](QEvent* event) {
        if (!right_press(event)) return false;
        pop_up_account_menu(*at, nullptr,
                            static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    });
    new event_gate(table, [at](QEvent* event) {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool opens = (key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier) ||
                           (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
        if (opens) menu_key(*at);
        return opens;
    });
}

// A button's click runs the handler, unless the press that began it came during a run: a screen
// reader's press clicks from a timer a moment later, which may be after the run has ended, and
// that click must not start what was refused.
void on_click(QPushButton* button, main_window* at, void (*handler)(main_window&)) {
    auto refused = std::make_shared<bool>(false);
    QObject::connect(button, &QPushButton::pressed, button, [button, refused] {
        if (!run_in_progress()) return;
        *refused = true;
        button->setDown(false);
    });
    QObject::connect(button, &QPushButton::clicked, button, [at, handler, refused] {
        if (std::exchange(*refused, false)) return;
        handler(*at);
    });
}

// Attaches every handler to the control that fires it; nothing else is bound. Each connection
// lives as long as the control it starts from.
void wire_handlers(main_window& w) {
    main_window* const at = &w;
    QObject::connect(w.search_entry, &QLineEdit::returnPressed, w.search_entry,
                     [at] { btn_event(*at); });
    on_click(w.btn_search, at, btn_event);

    QObject::connect(w.treeview->selectionModel(), &QItemSelectionModel::selectionChanged,
                     w.treeview, start_after_call(w, clicked_aid));

    QObject::connect(w.entry_aid, &QLineEdit::returnPressed, w.entry_aid,
                     [at] { btn_aid_act(*at); });
    on_click(w.btn_aid, at, btn_aid_act);

    wire_account_menu(w);
}

}  // namespace

std::unique_ptr<main_window> compose_main_window(const lookup::site_settings& where) {
    // A screen reader's edits wait for no run, as typing does not.
    accessibility::refuse_edits_while(run_in_progress);
    std::unique_ptr<main_window> w = build_main_window();
    w->lookup_settings = where;
    w->account_menu = build_account_menu(*w);
    wire_handlers(*w);
    return w;
}
