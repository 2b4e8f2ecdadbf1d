#pragma once

#include <QStatusBar>
#include <exception>

#include "app/main_window.h"
#include "app/status_display.h"
#include "app/status_messages.h"
#include "app/window_run.h"

// Runs one lookup of a handler's run: the status line says that it began (out loud for the run's
// first lookup, for the eye for a later one), and every failure is caught here, at the handler's
// top, and told on the status line. Returns whether the body ran to its end.
template <typename Body>
bool run_lookup(window_run& run, lookup_kind kind, Body&& body) {
    QStatusBar* const status_line = run.w.status_line;
    if (run.start_told) {
        show_progress(status_line, start_status(kind));
    } else {
        show_status(status_line, start_status(kind));
        run.start_told = true;
    }
    try {
        body();
        return true;
    } catch (const lookup::failure& why) {
        show_status(status_line, failure_status(kind, why));
    } catch (const net::failure& why) {
        show_status(status_line, failure_status(kind, why));
    } catch (const std::exception&) {
        show_status(status_line, unexpected_failure_status(kind));
    }
    return false;
}
