// The full character search as the window runs it: the search page and one guild page per
// character, each a request of its own through the request layer, read into rows.

#include <benchmark/benchmark.h>

#include <exception>

#include "bench/bench_data.h"
#include "bench/bench_site.h"
#include "bench/search_loop.h"
#include "lookup/character_search.h"
#include "net/net_failure.h"

namespace {

void full_search(benchmark::State& state, bench::transport how) {
    const auto server = bench::serve(how);
    const lookup::site_settings where = bench::site_on(*server, how);
    try {
        // Also loads the bundle, once per process as the program does, before the timing starts.
        state.counters["requests"] = static_cast<double>(bench::search_urls(where).size());
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    bench::time_search(state, lookup::site_for_run(where));
}

}  // namespace

BENCHMARK_CAPTURE(full_search, http, bench::transport::http)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(full_search, https_one_certificate, bench::transport::https_one_certificate)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(full_search, https_system_size, bench::transport::https_system_size)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
