// No AT-SPI here: the notification object stands in for an announcement.
#include "app/accessibility/private/atspi_announcement.h"

namespace accessibility {

bool send_atspi_announcement(QWidget*, const QString&, politeness) { return false; }

}  // namespace accessibility
