// AT-SPI's announcement event, sent over Qt's own connection to the accessibility bus, for Qt
// versions whose bridge cannot send it (before Qt 6.8): Orca 48 asks the bus for announcements
// and, hearing the notification object that stands in for one, says "notification" before each
// message. Linux only; can go with Qt 6.4.
#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include "app/accessibility/private/atspi_announcement.h"

namespace accessibility {

namespace {

// The name under which Qt's AT-SPI bridge registers its connection to the accessibility bus: the
// signal must come from the program's own bus name, the one screen readers know its objects by.
QDBusConnection bridge_connection() { return QDBusConnection(QStringLiteral("a11y")); }

constexpr int answer_wait_ms = 250;
constexpr int polite = 1;     // ATSPI_LIVE_POLITE
constexpr int assertive = 2;  // ATSPI_LIVE_ASSERTIVE

// The registry's GetRegisteredEvents answers a(ss): each listener's bus name and the event it
// asked for, such as "Object:Announcement" or "object:announcement:".
bool names_announcements(const QDBusArgument& listeners) {
    listeners.beginArray();
    bool asked = false;
    while (!listeners.atEnd()) {
        QString bus, event;
        listeners.beginStructure();
        listeners >> bus >> event;
        listeners.endStructure();
        if (event.startsWith(QLatin1String("object:announcement"), Qt::CaseInsensitive))
            asked = true;
    }
    listeners.endArray();
    return asked;
}

// Whether a listener on the accessibility bus (a screen reader) has asked for announcements.
// Asks the bus's registry, waiting at most a quarter of a second; false without an answer.
bool listens_for_announcements() {
    QDBusConnection bus = bridge_connection();
    if (!bus.isConnected()) return false;
    const QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("GetRegisteredEvents"));
    const QDBusMessage answer = bus.call(ask, QDBus::Block, answer_wait_ms);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().size() != 1) return false;
    const QVariant listeners = answer.arguments().constFirst();
    if (!listeners.canConvert<QDBusArgument>()) return false;
    return names_announcements(listeners.value<QDBusArgument>());
}

}  // namespace

bool send_atspi_announcement(QWidget* source, const QString& message, politeness how) {
    if (!listens_for_announcements()) return false;
    QDBusConnection bus = bridge_connection();
    QAccessibleInterface* object = QAccessible::queryAccessibleInterface(source);
    if (!bus.isConnected() || object == nullptr) return false;
    // Qt's bridge names each object by its unique id under this path.
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/") +
                         QString::number(QAccessible::uniqueId(object));
    QDBusMessage signal = QDBusMessage::createSignal(
        path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("Announcement"));
    // (siiva{sv}): no detail, the politeness, 0, the message, no properties.
    signal << QString() << (how == politeness::assertive ? assertive : polite) << 0
           << QVariant::fromValue(QDBusVariant(message)) << QVariantMap();
    return bus.send(signal);
}

}  // namespace accessibility
