#pragma once

#include <vector>

class QTreeWidget;

// Shares whatever width the table has beyond the sum of its columns' own widths evenly among all
// its columns, as the table grows or shrinks, and keeps every column at least as wide as its
// minimum, also while the user drags a heading border. A column's own width starts as `widths`;
// a drag changes it by what the drag changed.
void stretch_columns(QTreeWidget* table, const std::vector<int>& widths,
                     std::vector<int> min_widths);
