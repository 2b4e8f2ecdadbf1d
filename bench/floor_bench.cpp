// The floor under the full search: the same requests, one after another, with bare libcurl and
// nothing read. What the search costs above this is ours. The compressed variants ask for
// compressed answers as the request layer does, to tell what asking costs from what our own
// code costs; the gzip one what asking for gzip alone would cost.

#include <benchmark/benchmark.h>

#include "bench/bare_curl.h"
#include "bench/bench_site.h"

namespace {

void search_floor(benchmark::State& state, bench::transport how, const char* accept_encoding) {
    const auto server = bench::serve(how);
    const bench::bare_options options{bench::bundle_for(how), nullptr, accept_encoding};
    try {
        const std::vector<std::string> urls = bench::search_urls(bench::site_on(*server, how));
        state.counters["requests"] = static_cast<double>(urls.size());
        for (auto _ : state) {
            for (const std::string& url : urls) bench::bare_request(url, options);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

}  // namespace

BENCHMARK_CAPTURE(search_floor, http, bench::transport::http, nullptr)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(search_floor, https_one_certificate, bench::transport::https_one_certificate,
                  nullptr)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(search_floor, https_system_size, bench::transport::https_system_size, nullptr)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(search_floor, http_compressed, bench::transport::http, "")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(search_floor, https_one_certificate_compressed,
                  bench::transport::https_one_certificate, "")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(search_floor, http_gzip, bench::transport::http, "gzip")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
