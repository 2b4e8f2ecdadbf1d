#include "app/run/private/window_still.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "app/window/main_window.h"

namespace {

window_still::table_choice choice_in(const QTreeWidget* table) {
    window_still::table_choice c;
    const QList<QTreeWidgetItem*> selected = table->selectedItems();
    if (!selected.isEmpty()) c.selected_row = table->indexOfTopLevelItem(selected.front());
    c.current = table->currentIndex();
    return c;
}

bool same(const window_still::table_choice& a, const window_still::table_choice& b) {
    return a.selected_row == b.selected_row && a.current == b.current;
}

void put_back(QTreeWidget* table, const window_still::table_choice& c) {
    if (same(choice_in(table), c)) return;
    QItemSelectionModel* model = table->selectionModel();
    {
        // The handlers watch these signals; the view is told to draw again below.
        const QSignalBlocker quiet(model);
        model->setCurrentIndex(c.current, QItemSelectionModel::NoUpdate);
        model->clearSelection();
        if (QTreeWidgetItem* row = table->topLevelItem(c.selected_row)) {
            const QModelIndex first = table->indexFromItem(row, 0);
            model->select(first, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    table->viewport()->update();
}

void put_back(QLineEdit* field, const QString& text) {
    if (field->text() != text) field->setText(text);
}

}  // namespace

window_still window_as_it_is(const main_window& w) {
    window_still s;
    s.server = w.server_combo->currentIndex();
    s.server_list_open = w.server_combo->view()->isVisible();
    s.name = w.search_entry->text();
    s.account_id = w.entry_aid->text();
    s.results = choice_in(w.treeview);
    s.accounts = choice_in(w.treeview1);
    return s;
}

void put_back(main_window& w, const window_still& still) {
    if (w.server_combo->currentIndex() != still.server) {
        const QSignalBlocker quiet(w.server_combo);
        w.server_combo->setCurrentIndex(still.server);
    }
    if (w.server_combo->view()->isVisible() && !still.server_list_open) w.server_combo->hidePopup();
    put_back(w.search_entry, still.name);
    put_back(w.entry_aid, still.account_id);
    put_back(w.treeview, still.results);
    put_back(w.treeview1, still.accounts);
}
