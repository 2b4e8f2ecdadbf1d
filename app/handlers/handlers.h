#pragma once

struct main_window;
struct window_run;

// Each handler's run ends by a deadline of its own (the site settings' run_timeout), its
// requests included; a run that calls another handler hands it what time is left. While a run
// waits on the network the window lives on, and Escape or closing the window stops the run
// (window_run). While a run goes on, every handler, these and the menu's, returns at once and
// does nothing (run_in_progress).

// The character search: fills the results table for the name field on the chosen server.
void btn_event(main_window& w);

// Finds the account of the character selected in the results table, writes it into the account
// ID field and lists that account.
void clicked_aid(main_window& w);

// Lists the characters of the account whose ID stands in the account ID field.
void btn_aid_act(main_window& w);

// btn_aid_act's listing as part of a run that has already begun, within what time it has left:
// clicked_aid lists the account it found this way.
void list_account(window_run& run);
