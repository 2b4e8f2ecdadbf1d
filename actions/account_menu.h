#pragma once

class QMenu;
class QPoint;
struct main_window;

// The account table's popup menu, built once: copy name, C-Code or account ID, search by name,
// and two guild entries that are always disabled. The menu belongs to the window.
QMenu* build_account_menu(main_window& w);

// Selects the account table's row under the pointer (or no row where none lies there) and pops
// the menu up at the pointer, returning once it has closed. pos is in the table's viewport,
// global_pos on the screen.
void r_click(main_window& w, const QPoint& pos, const QPoint& global_pos);
