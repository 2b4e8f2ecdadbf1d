#include "actions/row_actions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTreeWidget>

#include "app/handlers.h"
#include "app/main_window.h"
#include "app/one_run.h"
#include "app/result_tables.h"

namespace {

// Puts the selected account row's cell on the clipboard; without a selection the clipboard keeps
// what it held.
void copy_cell(const main_window& w, int column) {
    if (run_in_progress()) return;
    if (const std::optional<QString> text = tables::selected_cell(w.treeview1, column))
        QGuiApplication::clipboard()->setText(*text);
}

}  // namespace

void name_copy(main_window& w) { copy_cell(w, 1); }
void c_code_copy(main_window& w) { copy_cell(w, 2); }
void aid_copy(main_window& w) { copy_cell(w, 3); }

void name_search(main_window& w) {
    if (run_in_progress()) return;
    w.search_entry->clear();
    const std::optional<QString> name = tables::selected_cell(w.treeview1, 1);
    if (!name) return;
    w.search_entry->setText(*name);
    btn_event(w);
}
