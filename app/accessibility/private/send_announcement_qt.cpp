// Qt's own announcement, from Qt 6.8 on: AT-SPI's announcement event on Linux, UI Automation's
// notification event (of the kind Other) on Windows.
#include <QAccessible>
#include <QString>
#include <QWidget>

#include "app/accessibility/private/announcement_sending.h"

namespace accessibility {

void send_announcement(QWidget* source, const QString& message, politeness how) {
    QAccessibleAnnouncementEvent told(source, message);
    told.setPoliteness(how == politeness::assertive ? QAccessible::AnnouncementPoliteness::Assertive
                                                    : QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&told);
}

QAccessibleInterface* notice_interface(QWidget*) { return nullptr; }

}  // namespace accessibility
