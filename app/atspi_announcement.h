#pragma once

#include "app/announcement.h"

class QString;
class QWidget;

// AT-SPI's announcement event, sent over Qt's own connection to the accessibility bus, for Qt
// versions whose bridge cannot send it. Linux only, and only built before Qt 6.8.

// Whether a listener on the accessibility bus (a screen reader) has asked for announcements.
// Asks the bus's registry, waiting at most a quarter of a second; false without an answer.
bool atspi_listens_for_announcements();

// Sends `message` as an announcement from `source`'s accessible object, an outcome as assertive
// and news as polite; false when it could not be sent (no connection to the accessibility bus, no
// accessible object).
bool send_atspi_announcement(QWidget* source, const QString& message, urgency how);
