// The status line named by its message, so that a reader reads the message and hears each new one
// as a change of that name. Qt names a status bar by its accessible name alone, which would have
// to be set beside each message: the status bar itself tells the bridges that its name changed
// whenever its message does, and a name set besides would tell them a second time, and again when
// it had not changed. Needed by every reader on every Qt so far.
#include "app/accessibility/private/status_line_interface.h"

#include <QAccessibleWidget>
#include <QStatusBar>

namespace accessibility {

namespace {

struct message_named : QAccessibleWidget {
    explicit message_named(QStatusBar* line) : QAccessibleWidget(line, QAccessible::StatusBar) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        const QString message = static_cast<QStatusBar*>(widget())->currentMessage();
        return message.isEmpty() ? QStringLiteral("상태") : message;
    }
};

}  // namespace

QAccessibleInterface* status_line_interface(QStatusBar* line) { return new message_named(line); }

}  // namespace accessibility
