// A table's name said once. Qt 6.8 returns a table's name for every text but its description,
// the help text included; Orca 48 reads the help text after the name, and so said the table's
// name twice, and Qt's UI Automation bridge passes the same text on as the help text. Before
// Qt 6.8 no bridge passed help text on. Chosen by the Qt the program runs on, not the one it was
// built with, so that Debian 12's package run on Debian 13 gets it too. Can go once the Qt in use
// keeps a table's name out of its help text.
//
// The interface must be the one that Qt hands out for the table, since the table's cells name it
// as their parent and the bridges find the table's events through it. Qt 6.8 keeps every
// interface made for an object and hands out the one made last (its cache is a QMultiHash, whose
// values() start with the newest), so the one made here right after Qt's own is that one; a
// later Qt is left as it is until its bookkeeping has been read. Both are deleted together with
// the table.
#include "app/accessibility/private/table_help_text.h"

#include <QLibraryInfo>
#include <QTreeWidget>
#include <QVersionNumber>

#include "app/accessibility/private/help_free_table.h"

namespace accessibility {

namespace {

bool making_qt_table = false;

}  // namespace

bool qt_repeats_table_names_as_help() {
    const QVersionNumber qt = QLibraryInfo::version();
    return qt >= QVersionNumber(6, 8) && qt < QVersionNumber(6, 9);
}

QAccessibleInterface* help_free_table_interface(QTreeWidget* table) {
    static const bool repeated = qt_repeats_table_names_as_help();
    // Asked again below, for Qt's own interface: answered by Qt.
    if (!repeated || making_qt_table) return nullptr;
    making_qt_table = true;
    QAccessibleInterface* qt_table = QAccessible::queryAccessibleInterface(table);
    making_qt_table = false;
    if (qt_table == nullptr || qt_table->tableInterface() == nullptr) return nullptr;
    return help_free_table_of(qt_table);
}

}  // namespace accessibility
