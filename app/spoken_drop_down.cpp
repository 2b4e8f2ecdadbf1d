#include "app/spoken_drop_down.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QKeySequence>

#include "app/one_run.h"

namespace {

// Marks the drop-downs that get the interface below.
constexpr const char* spoken_property = "orlumen_spoken_label";

// A read-only drop-down as Qt presents it (its popup list as its one child, its label as its
// name, the actions that open the list), with a read-only text of the chosen label, which Orca
// reads as the drop-down's value.
struct spoken_drop_down : QAccessibleWidget, QAccessibleTextInterface {
    explicit spoken_drop_down(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {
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
            if (run_in_progress()) return;  // the list would stay open over the run's end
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

QAccessibleInterface* spoken_interface(const QString&, QObject* object) {
    auto* combo = qobject_cast<QComboBox*>(object);
    if (combo == nullptr || !combo->property(spoken_property).toBool() || combo->isEditable())
        return nullptr;
    return new spoken_drop_down(combo);
}

}  // namespace

void speak_chosen_label(QComboBox* combo) {
    static const bool installed = [] {
        QAccessible::installFactory(spoken_interface);
        return true;
    }();
    Q_UNUSED(installed);
    combo->setProperty(spoken_property, true);
    // A change of choice with the list closed: the focus is told to move to the chosen entry of
    // the list, as GTK's drop-downs do, and Orca speaks that entry. (Qt 6.4 tells of the change
    // by a name change, which Orca drops as redundant for a drop-down, and a selection change on
    // a drop-down that offers no selection to read.) With the list open Qt moves the focus itself.
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo](int index) {
        if (!combo->hasFocus() || combo->view()->isVisible() || index < 0) return;
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(combo->view());
        QAccessibleTableInterface* rows = list != nullptr ? list->tableInterface() : nullptr;
        QAccessibleInterface* entry = rows != nullptr ? rows->cellAt(index, 0) : nullptr;
        if (entry == nullptr) return;
        QAccessibleEvent focused(entry, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    });
    // Tabbed to from no control (at start the window itself has the focus): Orca 48, whose focus
    // is then the window, finds the drop-down focused while it handles the Tab, takes it for the
    // focus without a word and then drops the focus event as old news. It speaks the focused
    // control again on a name change that is news to it, so the drop-down tells its name once
    // more, after the focus; where Orca heard the focus, the name is old news. (Orca 43 speaks
    // that focus and drops a drop-down's name changes.) Not on Windows: Qt passes a drop-down's
    // name changes on to UI Automation, and NVDA would say the name again.
#if defined(Q_OS_LINUX)
    QObject::connect(qApp, &QApplication::focusChanged, combo, [combo](QWidget* old, QWidget* now) {
        if (now != combo || (old != nullptr && (old->focusPolicy() & Qt::TabFocus) != 0)) return;
        QMetaObject::invokeMethod(
            combo,
            [combo] {
                if (!combo->hasFocus()) return;
                QAccessibleEvent named(combo, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&named);
            },
            Qt::QueuedConnection);
    });
#endif
}
