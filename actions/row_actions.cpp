#include "actions/row_actions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTreeWidget>

#include "app/handlers/handlers.h"
#include "app/run/window_run.h"
#include "app/window/main_window.h"
#include "app/window/tables.h"

namespace {

// Puts the selected account row's cell on the clipboard; without a selection the clipboard keeps
// what it held.
void copy_cell(const main_window& w, tables::account_column column) {
    if (run_in_progress()) return;
    if (const std::optional<QString> text = tables::selected_cell(w.treeview1, column))
        QGuiApplication::clipboard()->setText(*text);
}

}  // namespace

void name_copy(main_window& w) { copy_cell(w, tables::account_column::name); }
void c_code_copy(main_window& w) { copy_cell(w, tables::account_column::c_code); }
void aid_copy(main_window& w) { copy_cell(w, tables::account_column::aid); }

void name_search(main_window& w) {
    if (run_in_progress()) return;
    w.search_entry->clear();
    const std::optional<QString> name =
        tables::selected_cell(w.treeview1, tables::account_column::name);
    if (!name) return;
    w.search_entry->setText(*name);
    btn_event(w);
}
