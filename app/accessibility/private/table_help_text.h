#pragma once

class QAccessibleInterface;
class QTreeWidget;

namespace accessibility {

// Whether the Qt the program runs on repeats a table's name as its help text: Qt 6.8.
bool qt_repeats_table_names_as_help();

// Where it does, the table's interface: Qt's own, put behind one with no help text; nullptr
// elsewhere.
QAccessibleInterface* help_free_table_interface(QTreeWidget* table);

}  // namespace accessibility
