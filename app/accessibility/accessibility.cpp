#include "app/accessibility/accessibility.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTreeWidget>

#include "app/accessibility/private/announcement_sending.h"
#include "app/accessibility/private/drop_down_interface.h"
#include "app/accessibility/private/drop_down_name_again.h"
#include "app/accessibility/private/edits_refused.h"
#include "app/accessibility/private/focus_before_caret.h"
#include "app/accessibility/private/status_line_interface.h"
#include "app/accessibility/private/table_help_text.h"
#include "app/accessibility/private/text_field_interface.h"

namespace accessibility {

namespace {

bool (*edits_refused_by)() = nullptr;

// Qt asks a factory once for each class of the object's, from its own class up; each interface
// here is made for the object's own class, at the first question.
QAccessibleInterface* window_interface(const QString& class_name, QObject* object) {
    if (object == nullptr || class_name != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(object)) return drop_down_interface(combo);
    if (auto* field = qobject_cast<QLineEdit*>(object)) return text_field_interface(field);
    if (auto* line = qobject_cast<QStatusBar*>(object)) return status_line_interface(line);
    if (auto* table = qobject_cast<QTreeWidget*>(object)) return help_free_table_interface(table);
    if (object->isWidgetType()) return notice_interface(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

bool edits_refused() { return edits_refused_by != nullptr && edits_refused_by(); }

void install() {
    static const bool installed = [] {
        QAccessible::installFactory(window_interface);
        return true;
    }();
    Q_UNUSED(installed);
}

void refuse_edits_while(bool (*refused)()) { edits_refused_by = refused; }

void serve_drop_down(QComboBox* combo) {
    // Linux readers name a drop-down by the label that points at it, where Qt reports the label
    // the drop-down shows as its name: a label the window never shows names it by its accessible
    // name. (Windows reads the accessible name itself.)
    auto* label = new QLabel(combo->accessibleName(), combo->parentWidget());
    label->setObjectName("drop_down_label");
    label->setBuddy(combo);
    label->hide();
    tell_chosen_label_at_changes(combo);
    tell_name_after_first_focus(combo);
}

void serve_text_field(QLineEdit* field) { tell_focus_before_caret(field); }

void tell_name_again(QWidget* control) {
    QAccessibleEvent told(control, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&told);
}

bool table_help_kept_empty() { return qt_repeats_table_names_as_help(); }

}  // namespace accessibility
