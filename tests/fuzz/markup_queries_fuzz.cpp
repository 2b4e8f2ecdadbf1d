// The markup queries and the code-point cuts over a document from the input, asked what the
// lookups ask. Only net::failure may come out: of the parse (a page it cannot read whole) or of
// a query.

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/charset/decode_body.h"
#include "net/markup/markup_tree.h"
#include "net/net_failure.h"
#include "tests/fuzz/markup_questions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The tree is built from text the decoder made, which is always UTF-8.
    const std::string text = net::decode_as({reinterpret_cast<const char*>(data), size}, "UTF-8");
    try {
        fuzz::ask(net::parse_html(text));
    } catch (const net::failure&) {
    }
    return 0;
}
