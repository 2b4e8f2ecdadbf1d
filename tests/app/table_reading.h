#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <QTreeWidget>

#include "app/window/tables.h"

// One row of a table as the user sees it, the sequence column first.
inline QStringList row_cells(const QTreeWidget* table, int row) {
    QStringList cells;
    const QTreeWidgetItem* item = table->topLevelItem(row);
    for (int c = 0; item && c < table->columnCount(); ++c) cells << item->text(c);
    return cells;
}

// The row chosen in a table, or -1 with none.
inline int selected_row(const QTreeWidget* table) {
    const QList<QTreeWidgetItem*> selected = table->selectedItems();
    return selected.isEmpty() ? -1 : table->indexOfTopLevelItem(selected.front());
}

// Every row's text in one column.
inline QStringList column_cells(const QTreeWidget* table, int column) {
    QStringList cells;
    for (int r = 0; r < table->topLevelItemCount(); ++r)
        cells << table->topLevelItem(r)->text(column);
    return cells;
}

// The key that a row of a table carries, empty past the last row.
inline QString key_of_row(const QTreeWidget* table, int row) {
    const QTreeWidgetItem* item = table->topLevelItem(row);
    return item ? item->data(0, tables::row_key_role).toString() : QString();
}

// A lookup that choosing a row starts begins from the event loop, once the call that chose has
// returned; this runs it now, to its end.
inline void run_started_lookups() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

// Chooses the row, and runs the lookup that this starts in the results table.
inline void select_row(QTreeWidget* table, int row) {
    table->setCurrentItem(table->topLevelItem(row));
    run_started_lookups();
}
