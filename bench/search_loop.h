#pragma once

#include <benchmark/benchmark.h>

#include <exception>
#include <string>

#include "bench/bench_data.h"
#include "lookup/character_search.h"

namespace bench {

// Times the benchmark search through the fetcher, and stops with an error if a run ever finds
// other than the 20 characters, so that a broken search is never timed as a fast one.
inline void time_search(benchmark::State& state, const std::string& base_url,
                        const lookup::fetcher& fetch) {
    try {
        for (auto _ : state) {
            const lookup::search_result rows =
                lookup::search_characters(server, search_name, base_url, fetch);
            if (rows.size() != found_characters) {
                state.SkipWithError("the search lost characters");
                break;
            }
            benchmark::DoNotOptimize(rows.data());
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

}  // namespace bench
