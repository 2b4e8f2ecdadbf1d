#pragma once

struct main_window;

// The account menu's actions, on the selected row of the account table.
void name_copy(main_window& w);
void c_code_copy(main_window& w);
void aid_copy(main_window& w);
void name_search(main_window& w);
