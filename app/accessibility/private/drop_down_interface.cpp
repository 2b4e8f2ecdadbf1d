// A read-only drop-down's chosen label, heard as its value and at each change of choice.
// Needed by Orca 43 on Qt 6.4, which gives such a drop-down no interface that Orca reads a value
// from, and drops the change events it sends for a drop-down; and by Orca 48 on every Qt, which
// says a drop-down's label and then its name, where Qt names a drop-down on Linux by its chosen
// label. Can go once the Qt in use gives read-only drop-downs a value and the readers in use
// speak a change of choice from Qt's own events.
#include "app/accessibility/private/drop_down_interface.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QKeySequence>

#include "app/accessibility/private/edits_refused.h"

namespace accessibility {

namespace {

// A read-only drop-down as Qt presents it (its popup list as its one child, its label as its
// name, the actions that open the list), with a read-only text of the chosen label, which Orca
// reads as the drop-down's value.
struct read_only_drop_down : QAccessibleWidget, QAccessibleTextInterface {
    explicit read_only_drop_down(QComboBox* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox) {
        addControllingSignal(QStringLiteral("currentIndexChanged(int)"));
    }

    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
    QString label() const { return combo()->currentText(); }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == combo()->view() ? 0 : -1;
    }

    // The name is the drop-down's own ("서버") on every platform, where Qt's drop-down on Linux is
    // named by its chosen label: Orca 48 says a drop-down's label and then its name, and so said
    // the server twice.
    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Value:
                return label();
            case QAccessible::Accelerator:
                return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
            default:
                return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = combo()->view()->isVisible();
        s.readOnly = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == showMenuAction() || name == pressAction()) {
            if (edits_refused()) return;  // the list would stay open over the run's end
            if (combo()->view()->isVisible())
                combo()->hidePopup();
            else
                combo()->showPopup();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        return name == showMenuAction() ? QStringList{text(QAccessible::Accelerator)}
                                        : QStringList{};
    }

    // The text: the chosen label, with no caret, selection or attributes of its own.
    QString text(int start, int end) const override { return label().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(label().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    int selectionCount() const override { return 0; }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    // One run over the whole text, so that a reader splitting it by runs loses nothing.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
};

}  // namespace

QAccessibleInterface* drop_down_interface(QComboBox* combo) {
    return combo->isEditable() ? nullptr : new read_only_drop_down(combo);
}

void tell_chosen_label_at_changes(QComboBox* combo) {
    // With the list closed, the focus is told to move to the chosen entry of the list, as GTK's
    // drop-downs do, and Orca speaks that entry. (Qt 6.4 tells of the change by a name change,
    // which Orca drops as redundant for a drop-down, and a selection change on a drop-down that
    // offers no selection to read.) With the list open Qt moves the focus itself.
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo](int index) {
        if (!combo->hasFocus() || combo->view()->isVisible() || index < 0) return;
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(combo->view());
        QAccessibleTableInterface* rows = list != nullptr ? list->tableInterface() : nullptr;
        QAccessibleInterface* entry = rows != nullptr ? rows->cellAt(index, 0) : nullptr;
        if (entry == nullptr) return;
        QAccessibleEvent focused(entry, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    });
}

}  // namespace accessibility
