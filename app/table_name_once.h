#pragma once

// Keeps the name of every tree-widget table out of its accessible help text, where Qt 6.8 repeats
// it and Orca 48, which reads help text after the name, says the table's name twice (UI
// Automation passes the same text on as the help text). To be called before any table is made.
void say_table_names_once();

// Whether this Qt repeats a table's name as its help text and say_table_names_once() keeps it
// out: Qt 6.8. Before it no bridge passed help text on; keeping it out relies on 6.8's own
// bookkeeping of accessible interfaces, so a later Qt is left as it is until it has been read.
bool table_names_kept_once();
