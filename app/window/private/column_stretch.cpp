#include "app/window/private/column_stretch.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <numeric>

#include "app/event_hook.h"

namespace {

// The widths of columns whose own widths are `own` in a table `total` pixels wide: the difference
// shared evenly (the first columns take one pixel more where it does not divide), and a column
// that reaches its minimum while shrinking passing the rest of its share on to the others.
std::vector<int> shared_widths(const std::vector<int>& own, const std::vector<int>& min_widths,
                               int total) {
    std::vector<int> widths = own;
    const int n = static_cast<int>(widths.size());
    int extra = total - std::accumulate(widths.begin(), widths.end(), 0);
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
    return widths;
}

// What the table's columns are made of: their own widths, from which every share is counted
// anew, so that the shares stay even whatever path the resizes took.
struct column_state {
    std::vector<int> own, min_widths;
    bool sharing = false;  // the sections are being resized here, not by the user
};

void share(QHeaderView* header, int total, column_state& state) {
    const std::vector<int> widths = shared_widths(state.own, state.min_widths, total);
    state.sharing = true;
    for (int i = 0; i < static_cast<int>(widths.size()); ++i)
        if (widths[i] != header->sectionSize(i)) header->resizeSection(i, widths[i]);
    state.sharing = false;
}

}  // namespace

void stretch_columns(QTreeWidget* table, const std::vector<int>& widths,
                     std::vector<int> min_widths) {
    QHeaderView* header = table->header();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    // The header's own minimum comes from the style and font (wider than 40 px on Windows), so it
    // is lowered before the starting widths are set, or they would be raised to it.
    header->setMinimumSectionSize(*std::min_element(min_widths.begin(), min_widths.end()));
    for (int i = 0; i < static_cast<int>(widths.size()); ++i) header->resizeSection(i, widths[i]);

    auto state = std::make_shared<column_state>();
    state->min_widths = std::move(min_widths);
    state->min_widths.resize(static_cast<std::size_t>(header->count()), 0);
    for (int i = 0; i < header->count(); ++i) state->own.push_back(header->sectionSize(i));

    // A drag moves the column's own width by as much as it moved the column, never below its
    // minimum.
    QObject::connect(header, &QHeaderView::sectionResized, table,
                     [header, state](int index, int old_size, int size) {
                         if (state->sharing || index >= static_cast<int>(state->own.size())) return;
                         const int kept = std::max(size, state->min_widths[index]);
                         state->own[index] += kept - old_size;
                         if (kept != size) {
                             state->sharing = true;
                             header->resizeSection(index, kept);
                             state->sharing = false;
                         }
                     });
    new event_hook(table->viewport(), QEvent::Resize,
                   [table, header, state] { share(header, table->viewport()->width(), *state); });
}
