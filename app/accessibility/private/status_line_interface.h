#pragma once

class QAccessibleInterface;
class QStatusBar;

namespace accessibility {

// The status line's interface, named by its message (with no message, "상태").
QAccessibleInterface* status_line_interface(QStatusBar* line);

}  // namespace accessibility
