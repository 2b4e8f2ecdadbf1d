#pragma once

#include <QAbstractItemView>
#include <QString>
#include <chrono>
#include <memory>

#include "app/accessibility/accessibility.h"
#include "app/run/busy_cursor.h"
#include "lookup/site.h"

struct main_window;
class QObject;

// One handler's run as the window lives through it. While the run's requests wait on the
// network, the window goes on handling what the window system sends (painting, exposure, the
// desktop's pings, the accessibility bus), and nothing the user does acts, except Escape, which
// stops the run, and closing the window, which stops it and closes the window once the run is
// over. Input meanwhile is dropped, not kept for later: it would act on tables that changed
// under it. The busy cursor shows throughout.
//
// There is one run at a time, whatever asks for another: every handler's entry refuses while a
// run is in progress (run_in_progress), and what the window handles between the run's waits
// changes nothing the user sees or chooses (window_still). A button held down when the run
// begins comes up without clicking.
struct window_run {
    explicit window_run(main_window& w);
    // Carries out a close that was asked for during the run.
    ~window_run();
    window_run(const window_run&) = delete;
    window_run& operator=(const window_run&) = delete;

    main_window& w;
    bool stop_asked = false;   // Escape, or the window closed
    bool close_asked = false;  // the window closed
    // What screen readers are told of the run; its start message is the status line's when the
    // run's first lookup began.
    accessibility::run_announcements announcements;
    // When the window last handled what the window system sent; the run's start at first.
    std::chrono::steady_clock::time_point last_turn = std::chrono::steady_clock::now();
    const busy_cursor busy;
    std::unique_ptr<QObject> input_gate;
    // The tables' own ways of choosing rows, off for the run.
    QAbstractItemView::SelectionMode results_selection, accounts_selection;
    lookup::site site;  // the run's requests, with its deadline and this window's waiting
};

// Whether a handler's run is going on. While one is, every handler returns at once, and so does
// every way in of the window's own that would change what it shows (a screen reader's editing of
// a field, its opening of the drop-down's list).
bool run_in_progress();

// Shows the run's outcome on the status line and announces it, once readers can hear it after the
// run's start (the window served meanwhile).
void report_outcome(window_run& run, const QString& message);
