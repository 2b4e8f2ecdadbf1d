#pragma once

#include <QString>

class QTreeWidget;

// What a screen reader says for a cell: its column's heading and its text. Orca reads a whole
// row when the selection moves to it, and then reads each cell's name alone, never its heading.
QString spoken_cell(const QString& heading, const QString& text);

// On entering the table, tells a screen reader how many rows it has and which one is selected,
// after the table's own name and role.
void tell_rows_on_entering(QTreeWidget* table);
