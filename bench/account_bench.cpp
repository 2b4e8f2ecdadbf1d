// The account listing: one form POST to the shop endpoint and its answer read into rows, beside
// the same POST made with bare libcurl, plain and asking for compression.

#include <benchmark/benchmark.h>

#include "bench/bare_curl.h"
#include "bench/bench_data.h"
#include "bench/bench_site.h"
#include "lookup/account_lookup.h"

namespace {

void account_listing(benchmark::State& state) {
    const auto server = bench::serve(bench::transport::http);
    const lookup::site_settings where = bench::site_on(*server, bench::transport::http);
    const lookup::site web = lookup::site_for_run(where);
    try {
        for (auto _ : state) {
            const lookup::account_result rows =
                lookup::characters_of_account(web, bench::server, bench::account_id);
            if (rows.size() != bench::account_characters) {
                state.SkipWithError("the listing lost characters");
                break;
            }
            benchmark::DoNotOptimize(rows.data());
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void account_listing_floor(benchmark::State& state, const char* accept_encoding) {
    const auto server = bench::serve(bench::transport::http);
    const std::string url = server->url(lookup::shop_path);
    const std::string body = lookup::user_char_body(bench::server, bench::account_id);
    try {
        for (auto _ : state) bench::bare_request(url, {{}, &body, accept_encoding});
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

}  // namespace

BENCHMARK(account_listing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(account_listing_floor, plain, nullptr)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(account_listing_floor, compressed, "")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
