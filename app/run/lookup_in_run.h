#pragma once

#include <QStatusBar>
#include <exception>

#include "app/run/status_messages.h"
#include "app/run/window_run.h"
#include "app/window/main_window.h"
#include "app/window/status_line.h"

// One lookup of a handler's run: the status line says that it began (for the run's first lookup
// as its message, which screen readers hear if the run goes on for a while; for a later one
// beside it, for the eye only), and every failure is caught here, at the handler's top, and
// reported. Returns whether the body ran to its end.
template <typename Body>
bool lookup_in_run(window_run& run, lookup_kind kind, Body&& body) {
    QStatusBar* const status_line = run.w.status_line;
    if (run.announcements.has_begun()) {
        show_progress(status_line, start_status(kind));
    } else {
        run.announcements.began(start_status(kind));
        show_message(status_line, start_status(kind));
    }
    try {
        body();
        return true;
    } catch (const lookup::failure& why) {
        report_outcome(run, failure_status(kind, why));
    } catch (const net::failure& why) {
        report_outcome(run, failure_status(kind, why));
    } catch (const std::exception&) {
        report_outcome(run, unexpected_failure_status(kind));
    }
    return false;
}
