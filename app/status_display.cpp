#include "app/status_display.h"

#include <QAccessible>
#include <QSignalBlocker>
#include <QStatusBar>

#include "app/announcement.h"

void name_status_line_by_its_message(QStatusBar* status_line) {
    const auto name = [status_line](const QString& message) {
        // Setting the name tells the accessibility bridges that it changed.
        status_line->setAccessibleName(message.isEmpty() ? QStringLiteral("상태") : message);
    };
    name(status_line->currentMessage());
    QObject::connect(status_line, &QStatusBar::messageChanged, status_line, name);
}

void show_unannounced(QStatusBar* status_line, const QString& message) {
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
    announce(status_line, message);
}

void show_progress(QStatusBar* status_line, const QString& message) {
    // The name follows the message through messageChanged, which stays silent here.
    const QSignalBlocker quiet(status_line);
    status_line->showMessage(message);
}
