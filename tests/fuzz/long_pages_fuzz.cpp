// Long pages from short inputs, so that shapes whose cost grows faster than their length (many
// attributes on one tag, deep nesting, end tags against many open elements) are tried at sizes
// far past the fuzzer's input length. The input's parts are a head, a piece and a tail; the page
// is the head, copies of the piece up to half a mebibyte, and the tail. Each '@' in a copy becomes
// the copy's number in letters, so that repeated attribute and element names stay distinct.
// With no deadline, the parse must end well within the fuzzer's time limit, with a tree or a
// net::failure.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/charset/decode_body.h"
#include "net/markup/markup_tree.h"
#include "net/net_failure.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/markup_questions.h"

namespace {

constexpr std::size_t page_bytes = 512 << 10;

void append_number(std::string& out, std::size_t n) {
    const std::size_t start = out.size();
    do {
        out += static_cast<char>('a' + n % 26);
        n /= 26;
    } while (n > 0);
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
}

std::string page_of(const std::vector<std::string>& parts) {
    std::string page = parts[0];
    const std::string& piece = parts.size() > 1 ? parts[1] : std::string();
    std::string tail;
    for (std::size_t i = 2; i < parts.size(); ++i) tail += parts[i];
    if (!piece.empty()) {
        page.reserve(page_bytes + tail.size());
        for (std::size_t copy = 0; page.size() < page_bytes; ++copy) {
            for (const char c : piece) {
                if (c == '@') {
                    append_number(page, copy);
                } else {
                    page += c;
                }
            }
        }
    }
    return page + tail;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // As the request layer hands pages over: decoded, well-formed UTF-8.
    const std::string page = net::decode_as(page_of(fuzz::parts(data, size)), "UTF-8");
    try {
        fuzz::ask(net::parse_html(page));
    } catch (const net::failure&) {
    }
    return 0;
}
