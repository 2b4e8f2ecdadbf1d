#include "app/column_stretch.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>

#include "app/event_hook.h"

namespace {

// Adds the difference between the viewport's width and the columns' sum, share by share; a column
// that reaches its minimum while shrinking passes the rest of its share on to the others.
void share_width(QTreeWidget* table, const std::vector<int>& min_widths) {
    QHeaderView* header = table->header();
    const int n = std::min(header->count(), static_cast<int>(min_widths.size()));
    std::vector<int> widths(n);
    int extra = table->viewport()->width();
    for (int i = 0; i < n; ++i) extra -= widths[i] = header->sectionSize(i);
    while (extra != 0) {
        std::vector<int> movable;
        for (int i = 0; i < n; ++i)
            if (extra > 0 || widths[i] > min_widths[i]) movable.push_back(i);
        if (movable.empty()) break;
        const int count = static_cast<int>(movable.size());
        const int sign = extra > 0 ? 1 : -1;
        int moved = 0;
        for (int k = 0; k < count; ++k) {
            const int i = movable[k];
            const int step = extra / count + (k < std::abs(extra % count) ? sign : 0);
            const int next = std::max(min_widths[i], widths[i] + step);
            moved += next - widths[i];
            widths[i] = next;
        }
        if (moved == 0) break;
        extra -= moved;
    }
    for (int i = 0; i < n; ++i)
        if (widths[i] != header->sectionSize(i)) header->resizeSection(i, widths[i]);
}

}  // namespace

void stretch_columns(QTreeWidget* table, std::vector<int> min_widths) {
    QHeaderView* header = table->header();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(*std::min_element(min_widths.begin(), min_widths.end()));
    QObject::connect(
        header, &QHeaderView::sectionResized, table,
        [header, min_widths](int index, int, int size) {
            if (index < static_cast<int>(min_widths.size()) && size < min_widths[index])
                header->resizeSection(index, min_widths[index]);
        });
    new event_hook(table->viewport(), QEvent::Resize,
                   [table, min_widths] { share_width(table, min_widths); });
}
