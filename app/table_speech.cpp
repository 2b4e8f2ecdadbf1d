#include "app/table_speech.h"

#include <QAccessible>
#include <QTimer>
#include <QTreeWidget>

#include "app/event_hook.h"

QString spoken_cell(const QString& heading, const QString& text) {
    return heading + QLatin1Char(' ') + text;
}

namespace {

QString place_in(const QTreeWidget* table) {
    const int rows = table->topLevelItemCount();
    if (rows == 0) return QStringLiteral("행 없음");
    const QList<QTreeWidgetItem*> selected = table->selectedItems();
    if (selected.isEmpty()) return QStringLiteral("%1개 행, 선택한 행 없음").arg(rows);
    return QStringLiteral("%1개 행 중 %2행")
        .arg(rows)
        .arg(table->indexOfTopLevelItem(selected.front()) + 1);
}

}  // namespace

void tell_rows_on_entering(QTreeWidget* table) {
    // The place goes into the table's description, which Orca speaks when it changes on the
    // control that has the focus. Qt tells of the table's focus after its focus-in event, so the
    // description is set once that is done; it is emptied on leaving, so that the next entering
    // changes it again.
    new event_hook(table, QEvent::FocusIn, [table] {
        QTimer::singleShot(0, table, [table] {
            if (table->hasFocus()) table->setAccessibleDescription(place_in(table));
        });
    });
    new event_hook(table, QEvent::FocusOut, [table] { table->setAccessibleDescription({}); });
}
