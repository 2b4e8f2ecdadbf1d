// Before Qt 6.5 Qt knows no selection interface, and offers none on tables.
#include "app/accessibility/private/help_free_table.h"

namespace accessibility {

QAccessibleInterface* help_free_table_of(QAccessibleInterface* qt_table) {
    return new help_free_table(qt_table);
}

}  // namespace accessibility
