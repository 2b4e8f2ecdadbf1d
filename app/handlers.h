#pragma once

struct main_window;

// The character search: fills the results table for the name field on the chosen server.
void btn_event(main_window& w);

// Finds the account of the character selected in the results table, writes it into the account
// ID field and lists that account.
void clicked_aid(main_window& w);

// Lists the characters of the account whose ID stands in the account ID field.
void btn_aid_act(main_window& w);
