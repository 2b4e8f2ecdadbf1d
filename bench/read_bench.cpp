// Reading pages without the network: what the search costs on top of its requests once the
// bodies have arrived, and what decoding a body costs in the request layer.

#include <benchmark/benchmark.h>

#include <stdexcept>

#include "bench/bench_data.h"
#include "bench/canned_pages.h"
#include "bench/search_loop.h"
#include "lookup/character_search.h"
#include "net/charset/decode_body.h"
#include "net/markup/markup_tree.h"
#include "standin/cp949.h"

namespace {

const std::string base = "http://127.0.0.1:1";

const std::string& search_page(const std::map<std::string, net::response>& pages) {
    return pages
        .at(lookup::search_page_url(base, bench::server.community_number, bench::search_name))
        .text;
}

const std::string& a_guild_page(const std::map<std::string, net::response>& pages) {
    for (const auto& [url, page] : pages)
        if (&page.text != &search_page(pages)) return page.text;
    throw std::runtime_error("no guild page");
}

void read_search(benchmark::State& state, bool with_guilds) {
    const auto pages = bench::canned_search(base, with_guilds);
    const lookup::site where{base, base, bench::canned_fetcher(pages)};
    state.counters["pages"] = static_cast<double>(pages.size());
    bench::time_search(state, where);
}

// The search page parsed and nothing asked of it: how much of reading it is libxml2's.
void parse_search_page(benchmark::State& state) {
    const auto pages = bench::canned_search(base, false);
    const std::string& page = search_page(pages);
    state.counters["page_bytes"] = static_cast<double>(page.size());
    for (auto _ : state) {
        const net::document tree = net::parse_html(page);
        benchmark::DoNotOptimize(tree.doc.get());
    }
}

// One guild page read the way the search reads it: parsed, then the "mine" entry's status.
void read_guild_page(benchmark::State& state) {
    const auto pages = bench::canned_search(base, true);
    const std::string& page = a_guild_page(pages);
    for (auto _ : state) {
        const net::document tree = net::parse_html(page);
        const net::element mine = net::find_first(net::root(tree), "li", "mine");
        const std::string status = net::text(net::find_first(mine, "em"));
        benchmark::DoNotOptimize(status.data());
    }
}

// The search page's body turned into text, as the request layer does with every answer.
void decode_search_page(benchmark::State& state, bool windows_949) {
    const auto pages = bench::canned_search(base, true);
    const std::string& utf8 = search_page(pages);
    const std::string bytes = windows_949 ? standin::to_cp949(utf8) : utf8;
    const std::string type = windows_949 ? "text/html; charset=euc-kr" : "text/html; charset=utf-8";
    for (auto _ : state) {
        const std::string text = net::decode_body(bytes, type);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

}  // namespace

BENCHMARK_CAPTURE(read_search, page_alone, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(read_search, with_guild_pages, true)->Unit(benchmark::kMicrosecond);
BENCHMARK(parse_search_page)->Unit(benchmark::kMicrosecond);
BENCHMARK(read_guild_page)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(decode_search_page, utf8, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(decode_search_page, windows_949, true)->Unit(benchmark::kMicrosecond);
