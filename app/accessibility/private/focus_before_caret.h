#pragma once

class QLineEdit;

namespace accessibility {

// The field handles its focus-in event only once Qt has told readers of its focus.
void tell_focus_before_caret(QLineEdit* field);

}  // namespace accessibility
