// What readers hear of the tables' rows.
#include <QAccessible>
#include <QTimer>
#include <QTreeWidget>

#include "app/accessibility/accessibility.h"
#include "app/accessibility/private/announcement.h"
#include "app/event_hook.h"

namespace accessibility {

namespace {

// The count of rows, for a table entered with none selected.
QString row_count(const QTreeWidget* table) {
    const int rows = table->topLevelItemCount();
    if (rows == 0) return QStringLiteral("행 없음");
    return QStringLiteral("%1개 행, 선택한 행 없음").arg(rows);
}

}  // namespace

QString spoken_cell(const QString& heading, const QString& text) {
    return heading + QLatin1Char(' ') + text;
}

void tell_focus_on_row(QTreeWidget* table, int row) {
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(table);
    QAccessibleTableInterface* cells = view != nullptr ? view->tableInterface() : nullptr;
    const QModelIndex current = table->currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    // Orca reads the whole row when the row differs from the one it read last, else this cell.
    QAccessibleInterface* cell = cells != nullptr ? cells->cellAt(row, column) : nullptr;
    if (cell == nullptr) return;
    QAccessibleEvent focused(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&focused);
}

void serve_table(QTreeWidget* table, QWidget* announcer) {
    // Qt tells of the table's focus after its focus-in event, and last, after the cell the view
    // makes current; Orca 43 and 48 then say only the table's name and role. Once that is done,
    // the selected row is told as focused, or, with none selected, the count of rows announced
    // (from the status line, whose announcements Orca speaks as plain messages).
    new event_hook(table, QEvent::FocusIn, [table, announcer] {
        QTimer::singleShot(0, table, [table, announcer] {
            if (!table->hasFocus()) return;
            const QList<QTreeWidgetItem*> selected = table->selectedItems();
            if (selected.isEmpty())
                announce_news(announcer, row_count(table));
            else
                tell_focus_on_row(table, table->indexOfTopLevelItem(selected.front()));
        });
    });
}

}  // namespace accessibility
