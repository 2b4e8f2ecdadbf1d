#pragma once

#include <QString>

class QTreeWidget;
class QWidget;

// What a screen reader says for a cell: its column's heading and its text. Orca reads a whole
// row when the selection moves to it, and then reads each cell's name alone, never its heading.
QString spoken_cell(const QString& heading, const QString& text);

// Tells screen readers that the focus is on row `row` of the table, in its current column: Orca
// then reads that row.
void tell_focus_on_row(QTreeWidget* table, int row);

// On entering the table, lets a screen reader say, after the table's name and role, the selected
// row, or with none selected how many rows there are; the count is announced from `announcer`
// (the status line, whose announcements Orca speaks as plain messages).
void tell_rows_on_entering(QTreeWidget* table, QWidget* announcer);
