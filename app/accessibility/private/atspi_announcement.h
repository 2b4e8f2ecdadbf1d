#pragma once

#include "app/accessibility/private/announcement_sending.h"

class QString;
class QWidget;

namespace accessibility {

// Sends `message` from `source`'s accessible object as AT-SPI's announcement event, over Qt's own
// connection to the accessibility bus, when a listener there (a screen reader) has asked for
// announcements. Returns whether it was sent: false with no such listener, no connection or no
// accessible object, and always where there is no AT-SPI. One file per platform.
bool send_atspi_announcement(QWidget* source, const QString& message, politeness how);

}  // namespace accessibility
