#include "bench/netsim/run_line.h"

#include <cstdio>

namespace netsim {

void print_run(const char* figure, const run_plan& plan, int run, double ms,
               const query_counts& before, const query_counts& after, double longest_turn_gap_ms) {
    std::printf(
        "{\"figure\": \"%s\", \"scheme\": \"%s\", \"run\": %d, \"ms\": %.3f, "
        "\"queries\": {\"a\": %ld, \"aaaa\": %ld, \"other\": %ld}",
        figure, plan.scheme.c_str(), run, ms, after.a - before.a, after.aaaa - before.aaaa,
        after.other - before.other);
    if (longest_turn_gap_ms >= 0)
        std::printf(", \"longest_turn_gap_ms\": %.3f", longest_turn_gap_ms);
    std::printf("}\n");
    std::fflush(stdout);
}

}  // namespace netsim
