// A text field's whole text as one run of text attributes. Qt 6.4 reports an empty run at every
// offset, and Orca 43, joining those runs, left out the last character when it read the field
// ("77" for 777, "아" for 아린). Can go once neither Qt 6.4 nor Orca 43 is in use; until then the
// interface also refuses a reader's edits during a lookup, which Qt's own would take.
#include "app/accessibility/private/text_field_interface.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

#include "app/accessibility/private/edits_refused.h"

namespace accessibility {

namespace {

// What Qt's own interface of a line edit offers (its text, caret, selection and editing, the
// states of an editable field, the text hidden in a password field), with one run of attributes
// from the first character to the last.
struct whole_text_field : QAccessibleWidget,
                          QAccessibleTextInterface,
                          QAccessibleEditableTextInterface {
    explicit whole_text_field(QLineEdit* field)
        : QAccessibleWidget(field, QAccessible::EditableText) {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    QLineEdit* field() const { return static_cast<QLineEdit*>(widget()); }
    bool shown() const { return field()->echoMode() == QLineEdit::Normal; }

    QString text(QAccessible::Text t) const override {
        QString s;
        if (t == QAccessible::Value) {
            if (shown())
                s = field()->text();
            else if (field()->echoMode() != QLineEdit::NoEcho)
                s = QString(field()->text().size(), QLatin1Char('*'));
        }
        if (s.isEmpty()) s = QAccessibleWidget::text(t);
        if (s.isEmpty() && t == QAccessible::Description) s = field()->placeholderText();
        return s;
    }

    // A reader's editing waits for no run: refused while one goes on, as typing is.
    void setText(QAccessible::Text t, const QString& text) override {
        if (edits_refused()) return;
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        QString checked = text;
        int position = 0;
        if (const QValidator* v = field()->validator();
            v != nullptr && v->validate(checked, position) != QValidator::Acceptable)
            return;
        field()->setText(checked);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.readOnly = field()->isReadOnly();
        s.passwordEdit = !shown();
        s.selectableText = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // Text.
    QString text(int start, int end) const override {
        if (start > end || !shown()) return {};
        return field()->text().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(field()->text().size()); }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        if (!tells_text(start, end)) return {};
        return QAccessibleTextInterface::textBeforeOffset(at(offset), type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        if (!tells_text(start, end)) return {};
        return QAccessibleTextInterface::textAfterOffset(at(offset), type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        if (!tells_text(start, end)) return {};
        return QAccessibleTextInterface::textAtOffset(at(offset), type, start, end);
    }

    // A plain field has no attributes: one run covers all of its text.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !field()->hasSelectedText()) return;
        *start = field()->selectionStart();
        *end = field()->selectionEnd();
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) field()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) field()->setSelection(start, end - start);
    }

    // The caret's rectangle is where the field draws; another offset's lies as far from it as
    // the text between them is wide.
    QRect characterRect(int offset) const override {
        const QString character = text(offset, offset + 1);
        if (character.isEmpty()) return {};
        const QFontMetrics metrics(field()->font());
        const QString all = field()->text();
        const int caret = field()->cursorPosition();
        const QRect drawn = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = drawn.center().x() + metrics.horizontalAdvance(all.left(offset)) -
                      metrics.horizontalAdvance(all.left(caret));
        const QRect r(x, drawn.top(), metrics.horizontalAdvance(character), metrics.height());
        return r.translated(field()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override {
        field()->setCursorPosition(end);
        field()->setCursorPosition(start);
    }

    // Editing.
    void deleteText(int start, int end) override {
        if (edits_refused()) return;
        field()->setText(field()->text().remove(start, end - start));
    }
    void insertText(int offset, const QString& text) override {
        if (edits_refused()) return;
        field()->setText(field()->text().insert(offset, text));
    }
    void replaceText(int start, int end, const QString& text) override {
        if (edits_refused()) return;
        field()->setText(field()->text().replace(start, end - start, text));
    }

  private:
    // Whether the text is told by boundaries: a password field tells nothing of it, and the
    // boundaries are set to -1.
    bool tells_text(int* start, int* end) const {
        if (shown()) return true;
        *start = *end = -1;
        return false;
    }
    int at(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

}  // namespace

QAccessibleInterface* text_field_interface(QLineEdit* field) { return new whole_text_field(field); }

}  // namespace accessibility
