#include "app/announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#ifdef ORLUMEN_ATSPI_ANNOUNCEMENTS
#include "app/atspi_announcement.h"
#endif

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

// Qt's own announcement: AT-SPI's announcement event on Linux, UI Automation's notification event
// on Windows.
void announce(QWidget* source, const QString& message, urgency how) {
    QAccessibleAnnouncementEvent told(source, message);
    // Qt's UI Automation bridge raises an assertive announcement with ImportantAll, a polite one
    // with All, both of the kind Other; AT-SPI's readers are told the politeness.
    told.setPoliteness(how == urgency::outcome ? QAccessible::AnnouncementPoliteness::Assertive
                                               : QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&told);
}

#else

// Before Qt 6.8 Qt sends no announcement event. Orca 43 hears none anyway, but speaks an object
// of the notification role the moment it is shown, with its name, wherever the focus is; so each
// message is the name of such an object inside `source`, hidden and shown again. The object is
// empty and has no size: nothing changes on screen. Orca 48 speaks such an object too, but after
// the word "notification"; it asks the accessibility bus for announcements, and then gets the
// message as one, sent on Qt's connection, and no notification object.

namespace {

constexpr const char* notice_name = "announcement";

// The notice's accessible side: an ordinary widget's, in the notification role.
QAccessibleInterface* notice_interface(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || widget->objectName() != QLatin1String(notice_name)) return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Notification);
}

QWidget* notice_in(QWidget* source) {
    if (auto* notice = source->findChild<QWidget*>(notice_name, Qt::FindDirectChildrenOnly))
        return notice;
    static const bool installed = [] {
        QAccessible::installFactory(notice_interface);
        return true;
    }();
    Q_UNUSED(installed);
    auto* notice = new QWidget(source);
    notice->setObjectName(notice_name);
    notice->setFocusPolicy(Qt::NoFocus);
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice->setGeometry(0, 0, 0, 0);
    notice->hide();
    return notice;
}

}  // namespace

void announce(QWidget* source, const QString& message, urgency how) {
#ifdef ORLUMEN_ATSPI_ANNOUNCEMENTS
    if (atspi_listens_for_announcements() && send_atspi_announcement(source, message, how)) return;
#else
    Q_UNUSED(how);
#endif
    QWidget* notice = notice_in(source);
    notice->hide();
    notice->setAccessibleName(message);
    notice->show();
}

#endif
