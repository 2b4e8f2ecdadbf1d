#pragma once

class QAccessibleInterface;
class QComboBox;

namespace accessibility {

// A read-only drop-down's interface, with its chosen label as its value; none for an editable one.
QAccessibleInterface* drop_down_interface(QComboBox* combo);

// A change of choice with the list closed tells readers of the newly chosen label.
void tell_chosen_label_at_changes(QComboBox* combo);

}  // namespace accessibility
