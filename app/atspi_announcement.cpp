#include "app/atspi_announcement.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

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

}  // namespace

bool atspi_listens_for_announcements() {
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

bool send_atspi_announcement(QWidget* source, const QString& message, urgency how) {
    QDBusConnection bus = bridge_connection();
    QAccessibleInterface* object = QAccessible::queryAccessibleInterface(source);
    if (!bus.isConnected() || object == nullptr) return false;
    // Qt's bridge names each object by its unique id under this path.
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/") +
                         QString::number(QAccessible::uniqueId(object));
    QDBusMessage signal = QDBusMessage::createSignal(
        path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("Announcement"));
    // (siiva{sv}): no detail, the politeness, 0, the message, no properties.
    signal << QString() << (how == urgency::outcome ? assertive : polite) << 0
           << QVariant::fromValue(QDBusVariant(message)) << QVariantMap();
    return bus.send(signal);
}
