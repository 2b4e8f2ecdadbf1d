#pragma once

class QAccessibleInterface;
class QLineEdit;

namespace accessibility {

// A single-line text field's interface: Qt's own, with the whole text as one run of attributes.
QAccessibleInterface* text_field_interface(QLineEdit* field);

}  // namespace accessibility
