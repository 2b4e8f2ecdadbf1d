// Not where there is no Orca: Qt passes a drop-down's name changes on to UI Automation, and NVDA
// would say the name twice.
#include "app/accessibility/private/drop_down_name_again.h"

namespace accessibility {

void tell_name_after_first_focus(QComboBox*) {}

}  // namespace accessibility
