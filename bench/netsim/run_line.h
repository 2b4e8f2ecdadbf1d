#pragma once

#include "bench/netsim/query_counts.h"
#include "bench/netsim/run_plan.h"

namespace netsim {

// One timed run as a line of JSON on stdout: the figure's name, the plan's scheme, the run's
// place in this process (0: the process's first), its milliseconds and the queries it asked, and
// for the window the longest time its event loop did not turn (negative: not measured).
void print_run(const char* figure, const run_plan& plan, int run, double ms,
               const query_counts& before, const query_counts& after,
               double longest_turn_gap_ms = -1);

}  // namespace netsim
