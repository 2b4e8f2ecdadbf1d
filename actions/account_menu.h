#pragma once

class QMenu;
class QPoint;
struct main_window;

// The account table's popup menu, built once: copy name, C-Code or account ID, search by name,
// and two guild entries that are always disabled.
QMenu* build_account_menu(main_window& w);

// Selects the account table's row under the pointer (or no row where none lies there) and pops
// the menu up at the pointer, returning once it has closed. pos is in the table's viewport.
void r_click(main_window& w, const QPoint& pos, const QPoint& global_pos);

// The menu's actions, on the selected row of the account table.
void name_copy(main_window& w);
void c_code_copy(main_window& w);
void aid_copy(main_window& w);
void name_search(main_window& w);
