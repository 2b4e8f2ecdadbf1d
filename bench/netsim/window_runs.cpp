// The program's own lookups on the simulated network, run through its window as a user starts
// them: the window composed as main() composes it, shown and painted, then the search button's
// handler for the benchmark's name, or the results row chosen that starts the account lookup.
// Run 0 is the first lookup of the process, which pays whatever set-up the libraries still do
// on first use; run it as a process of its own each time for more than one of those.
//
//   orlumen_netsim_window search|account http|https BASE_URL BUNDLE RUNS COUNTS_FILE

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "app/handlers/handlers.h"
#include "app/window/tables.h"
#include "bench/bench_data.h"
#include "bench/netsim/account_character.h"
#include "bench/netsim/query_counts.h"
#include "bench/netsim/run_line.h"
#include "bench/netsim/run_plan.h"
#include "net/warm_up.h"
#include "program/composition.h"
#include "program/first_paint.h"

namespace {

using std::chrono::steady_clock;
using milliseconds = std::chrono::duration<double, std::milli>;

// The longest time between two turns of the event loop while it lives, the first turn counted
// from its start and its end from the last turn: a timer of no interval fires at every turn.
struct turn_watch {
    turn_watch() : last(steady_clock::now()) {
        QObject::connect(&ticker, &QTimer::timeout, [this] { turned(); });
        ticker.start(0);
    }
    void turned() {
        const auto now = steady_clock::now();
        longest = std::max(longest, milliseconds(now - last));
        last = now;
    }
    double longest_ms() {
        turned();
        return longest.count();
    }
    QTimer ticker;
    steady_clock::time_point last;
    milliseconds longest{0};
};

// Times one lookup and prints it, or throws when it did not find what the data holds, so that a
// failed lookup is never reported as a fast one.
template <typename Lookup, typename Found>
void time_run(main_window& w, const netsim::run_plan& plan, const char* figure, int run,
              Lookup lookup, Found found) {
    const netsim::query_counts before = netsim::read_counts(plan.counts_file);
    const auto start = steady_clock::now();
    turn_watch turns;
    lookup();
    const double longest_gap = turns.longest_ms();
    const milliseconds took = steady_clock::now() - start;
    const netsim::query_counts after = netsim::read_counts(plan.counts_file);
    if (!found())
        throw std::runtime_error(std::string(figure) + " run " + std::to_string(run) +
                                 " failed: " + w.status_line->currentMessage().toStdString());
    netsim::print_run(figure, plan, run, took.count(), before, after, longest_gap);
    // What a user's next click would find: the window repainted.
    QCoreApplication::processEvents();
}

void time_searches(main_window& w, const netsim::run_plan& plan) {
    w.search_entry->setText(QString::fromStdString(bench::search_name));
    for (int run = 0; run < plan.runs; ++run) {
        time_run(
            w, plan, "window_search", run, [&] { btn_event(w); },
            [&] { return w.treeview->topLevelItemCount() == bench::found_characters; });
    }
}

// The account lookup starts from a row of the results table, put there as a search would put it,
// so that the first account lookup is also the process's first use of the network.
void time_account_lookups(main_window& w, const netsim::run_plan& plan) {
    tables::fill(w.treeview, {QStringList{QString::fromStdString(netsim::account_character())}});
    QTreeWidgetItem* const row = w.treeview->topLevelItem(0);
    for (int run = 0; run < plan.runs; ++run) {
        // Without a selection the handler does nothing, so clearing it asks nothing.
        w.treeview->clearSelection();
        tables::clear(w.treeview1);
        w.entry_aid->clear();
        time_run(
            w, plan, "window_account", run, [&] { w.treeview->setCurrentItem(row); },
            [&] {
                return w.treeview1->topLevelItemCount() == bench::account_characters &&
                       w.entry_aid->text().toStdString() == bench::account_id;
            });
    }
}

int run(const netsim::run_plan& plan) {
    lookup::site_settings where;
    where.community_base_url = plan.base_url;
    where.shop_endpoint_url = plan.base_url;
    where.options.ca_bundle = plan.bundle;
    const std::unique_ptr<main_window> w = compose_main_window(where);
    // As main() starts the window: painted first, then the libraries' one-time set-up.
    show_painted(*w->window);
    if (!w->window->windowHandle() || !w->window->windowHandle()->isExposed()) {
        std::fprintf(stderr, "netsim_window: the window was not exposed\n");
        return 1;
    }
    net::warm_up(w->lookup_settings.options);
    if (plan.account) {
        time_account_lookups(*w, plan);
    } else {
        time_searches(*w, plan);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    try {
        return run(netsim::read_plan(argc, argv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "netsim_window: %s\n", e.what());
        return 1;
    }
}
