// Announcements before Qt 6.8, which sends no announcement event (Debian 12's Qt 6.4). Orca 43
// hears none anyway, but speaks an object of the notification role the moment it is shown, with
// its name, wherever the focus is; so each message is the name of such an object inside `source`,
// hidden and shown again. The object is empty and has no size: nothing changes on screen. Orca 48
// speaks such an object too, but after the word "notification"; it asks the accessibility bus for
// announcements, and so gets the message as one (atspi_announcement) and no notification object.
// Can go with Qt 6.4.
#include <QAccessibleWidget>
#include <QString>
#include <QWidget>

#include "app/accessibility/private/announcement_sending.h"
#include "app/accessibility/private/atspi_announcement.h"

namespace accessibility {

namespace {

constexpr const char* notice_name = "announcement";

QWidget* notice_in(QWidget* source) {
    if (auto* notice = source->findChild<QWidget*>(notice_name, Qt::FindDirectChildrenOnly))
        return notice;
    auto* notice = new QWidget(source);
    notice->setObjectName(notice_name);
    notice->setFocusPolicy(Qt::NoFocus);
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice->setGeometry(0, 0, 0, 0);
    notice->hide();
    return notice;
}

}  // namespace

void send_announcement(QWidget* source, const QString& message, politeness how) {
    if (send_atspi_announcement(source, message, how)) return;
    QWidget* notice = notice_in(source);
    notice->hide();
    notice->setAccessibleName(message);
    notice->show();
}

// An ordinary widget's interface, in the notification role.
QAccessibleInterface* notice_interface(QWidget* widget) {
    if (widget->objectName() != QLatin1String(notice_name)) return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Notification);
}

}  // namespace accessibility
