#include "app/status_display.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QStatusBar>

#include "app/announcement.h"

namespace {

// Marks the status lines that get the interface below.
constexpr const char* named_property = "orlumen_named_by_message";
constexpr const char* progress_name = "progress";

// A status bar as Qt presents it, named by its message. The status bar itself tells the bridges
// that its name changed whenever its message does; a name set on the widget besides would tell
// them a second time, and again when it had not changed.
struct message_named : QAccessibleWidget {
    explicit message_named(QStatusBar* line) : QAccessibleWidget(line, QAccessible::StatusBar) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        const QString message = static_cast<QStatusBar*>(widget())->currentMessage();
        return message.isEmpty() ? QStringLiteral("상태") : message;
    }
};

QAccessibleInterface* message_named_interface(const QString&, QObject* object) {
    auto* line = qobject_cast<QStatusBar*>(object);
    if (line == nullptr || !line->property(named_property).toBool()) return nullptr;
    return new message_named(line);
}

QLabel* progress_of(QStatusBar* status_line) {
    return status_line->findChild<QLabel*>(progress_name, Qt::FindDirectChildrenOnly);
}

}  // namespace

void set_up_status_line(QStatusBar* status_line) {
    static const bool installed = [] {
        QAccessible::installFactory(message_named_interface);
        return true;
    }();
    Q_UNUSED(installed);
    status_line->setProperty(named_property, true);
    // A permanent widget stays in view beside a message.
    auto* progress = new QLabel(status_line);
    progress->setObjectName(progress_name);
    status_line->addPermanentWidget(progress);
}

void show_progress(QStatusBar* status_line, const QString& message) {
    progress_of(status_line)->setText(message);
}

void show_unannounced(QStatusBar* status_line, const QString& message) {
    progress_of(status_line)->clear();
    const bool again = status_line->currentMessage() == message;
    status_line->showMessage(message);
    if (again) {
        QAccessibleEvent told(status_line, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&told);
    }
}

void show_status(QStatusBar* status_line, const QString& message) {
    show_unannounced(status_line, message);
    // A screen reader speaks a name change only of the control that has the focus, and the
    // status line never has it: the outcome is announced as well.
    announce(status_line, message, urgency::outcome);
}
