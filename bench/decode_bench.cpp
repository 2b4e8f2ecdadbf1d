// Decoding a 1 MB windows-949 page, the charset Korean sites send, by the request layer's decoder
// and by glibc's iconv on the same bytes: what reading a large legacy page costs, and how far the
// table-driven decoder is from the platform's converter.

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <stdexcept>
#include <string>

#include "bench/canned_pages.h"
#include "net/charset/decode_body.h"
#include "standin/cp949.h"

namespace {

constexpr std::size_t page_size = 1 << 20;

// The search page with its guild pages after it, repeated to 1 MB and encoded as windows-949.
const std::string& windows_949_page() {
    static const std::string bytes = [] {
        std::string utf8;
        for (const auto& [url, page] : bench::canned_search("http://127.0.0.1:1", true)) {
            utf8 += page.text;
        }
        const std::string one = standin::to_cp949(utf8);
        std::string out;
        while (out.size() < page_size) out += one;
        out.resize(page_size);
        return out;
    }();
    return bytes;
}

void decode_windows_949_ours(benchmark::State& state) {
    const std::string& bytes = windows_949_page();
    for (auto _ : state) {
        const std::string text = net::decode_body(bytes, "text/html; charset=euc-kr");
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// iconv's own loop only: it stops at the first bad sequence, which this page, cut at 1 MB, has
// at most at its very end.
void decode_windows_949_iconv(benchmark::State& state) {
    const std::string& bytes = windows_949_page();
    const iconv_t cd = iconv_open("UTF-8", "CP949");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv lacks CP949");
    std::string out(bytes.size() * 2, '\0');
    for (auto _ : state) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(bytes.data());
        std::size_t in_left = bytes.size();
        char* dst = out.data();
        std::size_t dst_left = out.size();
        iconv(cd, &in, &in_left, &dst, &dst_left);
        benchmark::DoNotOptimize(dst);
        if (in_left > 2) state.SkipWithError("iconv stopped early");
    }
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

}  // namespace

BENCHMARK(decode_windows_949_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(decode_windows_949_iconv)->Unit(benchmark::kMillisecond);
