#pragma once

#include <QStringList>
#include <QTreeWidget>

#include "app/result_tables.h"

// One row of a table as the user sees it, the sequence column first.
inline QStringList row_cells(const QTreeWidget* table, int row) {
    QStringList cells;
    const QTreeWidgetItem* item = table->topLevelItem(row);
    for (int c = 0; item && c < table->columnCount(); ++c) cells << item->text(c);
    return cells;
}

// Every row's text in one column.
inline QStringList column_cells(const QTreeWidget* table, int column) {
    QStringList cells;
    for (int r = 0; r < table->topLevelItemCount(); ++r)
        cells << table->topLevelItem(r)->text(column);
    return cells;
}

inline void select_row(QTreeWidget* table, int row) {
    table->setCurrentItem(table->topLevelItem(row));
}
