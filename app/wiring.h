#pragma once

struct main_window;

// Attaches every handler to the control that fires it. Nothing else is bound.
void wire_handlers(main_window& w);
