#pragma once

#include <QStatusBar>
#include <exception>

#include "app/main_window.h"
#include "app/status_display.h"
#include "app/status_messages.h"
#include "app/window_run.h"

// Runs one lookup of a handler's run: the status line says that it began (for the run's first
// lookup in its accessible name too, announced if the run goes on for a while; for a later one
// for the eye only), and every failure is caught here, at the handler's top, and told. Returns
// whether the body ran to its end.
template <typename Body>
bool run_lookup(window_run& run, lookup_kind kind, Body&& body) {
    QStatusBar* const status_line = run.w.status_line;
    if (!run.start_message.isEmpty()) {
        show_progress(status_line, start_status(kind));
    } else {
        run.start_message = start_status(kind);
        show_unannounced(status_line, run.start_message);
    }
    try {
        body();
        return true;
    } catch (const lookup::failure& why) {
        tell_outcome(run, failure_status(kind, why));
    } catch (const net::failure& why) {
        tell_outcome(run, failure_status(kind, why));
    } catch (const std::exception&) {
        tell_outcome(run, unexpected_failure_status(kind));
    }
    return false;
}
