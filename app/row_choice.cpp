#include "app/row_choice.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>

#include "app/event_hook.h"
#include "app/table_speech.h"

namespace {

constexpr int name_column = 1;

// A press or double click of another button than the left, and any move with a button held.
bool chooses_nothing(const QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            return static_cast<const QMouseEvent*>(event)->button() != Qt::LeftButton;
        case QEvent::MouseMove:
            return static_cast<const QMouseEvent*>(event)->buttons() != Qt::NoButton;
        default:
            return false;
    }
}

// The letter a key press types, or nothing: the first character of its text, as Qt's view
// searches for it, without Ctrl, Alt or Meta held. Space (which selects the current row),
// Return, Tab, Escape, Backspace and Delete type none and are left to the view.
QString typed_letter(const QKeyEvent* key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
    const QList<uint> text = key->text().toUcs4();
    if (text.isEmpty()) return {};
    const char32_t first = text.front();
    if (!QChar::isPrint(first) || QChar::isSpace(first)) return {};
    return QString::fromUcs4(&first, 1);
}

// The row after the selected one, going round, whose name starts with the letter; with none
// selected, the first such row from the top; -1 for none.
int next_row_named(const QTreeWidget* table, const QString& letter) {
    const int rows = table->topLevelItemCount();
    const QList<QTreeWidgetItem*> selected = table->selectedItems();
    const int from = selected.isEmpty() ? 0 : table->indexOfTopLevelItem(selected.front()) + 1;
    for (int i = 0; i < rows; ++i) {
        const int row = (from + i) % rows;
        if (table->topLevelItem(row)->text(name_column).startsWith(letter, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

void choose(QTreeWidget* table, int row) {
    QTreeWidgetItem* item = table->topLevelItem(row);
    if (item->isSelected()) return;  // the only row of that letter is chosen already
    const QModelIndex current = table->currentIndex();
    const int column = current.isValid() ? current.column() : name_column;
    table->setCurrentItem(item, column,
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Taking the focus put the current cell in this row without selecting it; choosing the row
    // moves no cell, so the view tells screen readers of nothing, and this does.
    if (current == table->currentIndex()) tell_focus_on_row(table, row);
}

}  // namespace

void choose_rows_by_left_press_and_keys(QTreeWidget* table) {
    new event_gate(table->viewport(), chooses_nothing);
    choose_rows_by_first_letter(table);
}

void choose_rows_by_first_letter(QTreeWidget* table) {
    new event_gate(table, [table](QEvent* event) {
        if (event->type() != QEvent::KeyPress) return false;
        const QString letter = typed_letter(static_cast<const QKeyEvent*>(event));
        if (letter.isEmpty()) return false;
        // Taken here, so that the view's own search never sees a letter to join to the next.
        event->accept();
        if (const int row = next_row_named(table, letter); row >= 0) choose(table, row);
        return true;
    });
}
