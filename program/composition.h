#pragma once

#include <memory>

#include "app/window/main_window.h"
#include "lookup/site.h"

// The whole window as the program runs it: the widgets, the lookup context for the site, the
// account table's popup menu, and every handler attached to the control that fires it. The
// window is not shown yet.
std::unique_ptr<main_window> compose_main_window(
    const lookup::site_settings& where = lookup::default_settings());
