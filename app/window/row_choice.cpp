#include "app/window/row_choice.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>
#include <memory>

#include "app/accessibility/accessibility.h"
#include "app/event_hook.h"
#include "app/window/private/hangul_initials.h"
#include "app/window/tables.h"

namespace {

using tables::name_column;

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

// The letters of a text, each character that prints and is not a space.
QStringList letters_of(const QString& text) {
    QStringList letters;
    for (const char32_t c : text.toUcs4())
        if (QChar::isPrint(c) && !QChar::isSpace(c)) letters << QString::fromUcs4(&c, 1);
    return letters;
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

int selected_row(const QTreeWidget* table) {
    const QList<QTreeWidgetItem*> selected = table->selectedItems();
    return selected.isEmpty() ? -1 : table->indexOfTopLevelItem(selected.front());
}

// The row after the given one, going round, whose name starts with the letter; after none (-1),
// the first such row from the top; -1 for none.
int next_row_named(const QTreeWidget* table, const QString& letter, int after) {
    const int rows = table->topLevelItemCount();
    for (int i = 0; i < rows; ++i) {
        const int row = (after + 1 + i) % rows;
        if (starts_with_letter(table->topLevelItem(row)->text(name_column), letter)) return row;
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
    if (current == table->currentIndex()) accessibility::tell_focus_on_row(table, row);
}

void choose_next_named(QTreeWidget* table, const QString& letter, int after) {
    if (const int row = next_row_named(table, letter, after); row >= 0) choose(table, row);
}

// The commit an input method still owes for what the table was composing when the focus left
// it, kept from wherever it comes: told to drop its composition, ibus's Hangul engine commits it
// all the same, a moment later and into whatever has the focus then. The first commit of that
// text before anything else is composed or committed is that one.
struct owed_commit : QObject {
    using QObject::QObject;
    QString text;

    void expect(const QString& composed) {
        text = composed;
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::InputMethod) return false;
        auto* im = static_cast<QInputMethodEvent*>(event);
        if (im->commitString().isEmpty() && im->preeditString().isEmpty()) return false;
        if (im->commitString() == text)
            im->setCommitString(QString(), im->replacementStart(), im->replacementLength());
        QCoreApplication::instance()->removeEventFilter(this);
        text.clear();
        return false;
    }
};

// The letter an input method is composing: ㅂ and then 바 are one letter typed, each choosing
// from the row selected before it began, and so is its commit. ibus takes its preedit away just
// before committing it, so only a commit ends the letter.
struct composition {
    bool open = false;
    int after = -1;   // the row selected when it began
    int chose = -1;   // the row selected once it had chosen
    QString preedit;  // what the input method shows as composed, and would commit
};

void compose(QTreeWidget* table, composition& c, const QString& letter) {
    // A row chosen meanwhile by other means, or the table filled anew, starts a letter afresh.
    if (!c.open || selected_row(table) != c.chose) c = {true, selected_row(table), -1, {}};
    choose_next_named(table, letter, c.after);
    c.chose = selected_row(table);
}

// Each character committed is a letter typed, the first of them ending the letter being composed;
// the preedit's first character is the letter being composed.
void take_input_method(QTreeWidget* table, composition& c, const QInputMethodEvent& event) {
    for (const QString& letter : letters_of(event.commitString())) {
        compose(table, c, letter);
        c.open = false;
    }
    if (const QStringList composing = letters_of(event.preeditString()); !composing.isEmpty())
        compose(table, c, composing.front());
    c.preedit = event.preeditString();
}

// Leaving the table drops what it was composing, which is then typed nowhere: ibus goes on
// composing across a click it never sees, and would commit it into the next field at its next
// key there. Tab reaches ibus, which commits into the table first.
void drop_composition(composition& c, owed_commit& owed) {
    c.open = false;
    if (c.preedit.isEmpty()) return;
    // Expected before the reset, for an input method that commits during it.
    owed.expect(c.preedit);
    c.preedit.clear();
    QGuiApplication::inputMethod()->reset();
}

// What input methods ask of the focused table: that it takes their input, with no text of its
// own around the cursor, which stands at the current row.
void answer_input_method(const QTreeWidget* table, QInputMethodQueryEvent& query) {
    const QModelIndex current = table->currentIndex();
    const QRect row = current.isValid() ? table->visualRect(current) : QRect(0, 0, 1, 1);
    const QPoint viewport_at = table->viewport()->pos();
    for (const Qt::InputMethodQuery asked :
         {Qt::ImEnabled, Qt::ImCursorRectangle, Qt::ImInputItemClipRectangle, Qt::ImSurroundingText,
          Qt::ImCursorPosition, Qt::ImAnchorPosition, Qt::ImCurrentSelection, Qt::ImHints}) {
        if (!(query.queries() & asked)) continue;
        switch (asked) {
            case Qt::ImEnabled:
                query.setValue(asked, true);
                break;
            case Qt::ImCursorRectangle:
                query.setValue(asked, row.translated(viewport_at));
                break;
            case Qt::ImInputItemClipRectangle:
                query.setValue(asked, table->viewport()->geometry());
                break;
            case Qt::ImSurroundingText:
            case Qt::ImCurrentSelection:
                query.setValue(asked, QString());
                break;
            case Qt::ImCursorPosition:
            case Qt::ImAnchorPosition:
                query.setValue(asked, 0);
                break;
            default:
                query.setValue(asked, int(Qt::ImhNoPredictiveText));
        }
    }
    query.accept();
}

}  // namespace

void choose_rows_by_left_press_and_keys(QTreeWidget* table) {
    new event_gate(table->viewport(), chooses_nothing);
    choose_rows_by_first_letter(table);
}

void choose_rows_by_first_letter(QTreeWidget* table) {
    auto c = std::make_shared<composition>();
    auto* owed = new owed_commit(table);
    new event_gate(table, [table, c, owed](QEvent* event) {
        switch (event->type()) {
            case QEvent::KeyPress: {
                const QString letter = typed_letter(static_cast<const QKeyEvent*>(event));
                if (letter.isEmpty()) return false;
                // Taken here, so that the view's own search never sees a letter to join to the
                // next.
                event->accept();
                choose_next_named(table, letter, selected_row(table));
                return true;
            }
            case QEvent::InputMethodQuery:
                answer_input_method(table, *static_cast<QInputMethodQueryEvent*>(event));
                return true;
            case QEvent::InputMethod:
                take_input_method(table, *c, *static_cast<QInputMethodEvent*>(event));
                event->accept();
                return true;
            case QEvent::FocusAboutToChange:
            case QEvent::FocusOut:
                // While the table is still the focus where Qt says it is about to lose it, and
                // where it goes without a word (to a popup, or with the window).
                drop_composition(*c, *owed);
                return false;
            default:
                return false;
        }
    });
}
