#include "app/spoken_text_field.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

#include "app/one_run.h"

namespace {

// Marks the fields that get the interface below.
constexpr const char* whole_property = "orlumen_read_whole";

// What Qt's own interface of a line edit offers (its text, caret, selection and editing, the
// states of an editable field, the text hidden in a password field), with one run of attributes
// from the first character to the last.
struct spoken_text_field : QAccessibleWidget,
                           QAccessibleTextInterface,
                           QAccessibleEditableTextInterface {
    explicit spoken_text_field(QLineEdit* field)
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
        if (run_in_progress()) return;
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
        if (!hidden_text(start, end)) return {};
        return QAccessibleTextInterface::textBeforeOffset(at(offset), type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        if (!hidden_text(start, end)) return {};
        return QAccessibleTextInterface::textAfterOffset(at(offset), type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        if (!hidden_text(start, end)) return {};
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
        if (run_in_progress()) return;
        field()->setText(field()->text().remove(start, end - start));
    }
    void insertText(int offset, const QString& text) override {
        if (run_in_progress()) return;
        field()->setText(field()->text().insert(offset, text));
    }
    void replaceText(int start, int end, const QString& text) override {
        if (run_in_progress()) return;
        field()->setText(field()->text().replace(start, end - start, text));
    }

  private:
    // A password field tells nothing of its text by boundaries.
    bool hidden_text(int* start, int* end) const {
        if (shown()) return true;
        *start = *end = -1;
        return false;
    }
    int at(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

QAccessibleInterface* whole_text_interface(const QString&, QObject* object) {
    auto* field = qobject_cast<QLineEdit*>(object);
    if (field == nullptr || !field->property(whole_property).toBool()) return nullptr;
    return new spoken_text_field(field);
}

}  // namespace

void read_text_field_whole(QLineEdit* field) {
    static const bool installed = [] {
        QAccessible::installFactory(whole_text_interface);
        return true;
    }();
    Q_UNUSED(installed);
    field->setProperty(whole_property, true);
}
