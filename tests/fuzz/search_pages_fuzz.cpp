// The character search over pages from the input: the first part is the search page, the
// following parts are the guild pages in the order they are asked for (the last one again when
// there are more guild links than parts). Only lookup::failure and net::failure (a page that
// lacks what the search reads) may come out.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "lookup/character_search.h"
#include "lookup/lookup_failure.h"
#include "net/charset/decode_body.h"
#include "net/net_failure.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> pages = fuzz::parts(data, size);
    std::size_t next = 0;
    lookup::fetcher fetch;
    fetch.get = [&](const std::string&) {
        const std::string& bytes = pages[std::min(next++, pages.size() - 1)];
        // What the request layer hands over: text decoded by the page's own declaration.
        return net::response{200, net::decode_body(bytes, "text/html")};
    };
    const lookup::site where{"http://127.0.0.1", "http://127.0.0.1", fetch};
    try {
        lookup::search_characters(where, lookup::server_table[0], "이름");
    } catch (const lookup::failure&) {
    } catch (const net::failure&) {
    }
    return 0;
}
