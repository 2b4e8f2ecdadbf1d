// Body decoding with a content type from the input (its first part) and the body after it. It
// must never fail, and what it gives must be well-formed UTF-8.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "net/charset/decode_body.h"
#include "net/charset/private/mime_type.h"
#include "net/text/code_points.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

bool well_formed_utf8(const std::string& s) {
    // The decoder's own repair must leave nothing to repair.
    return net::decode_as(s, "UTF-8") == s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> parts = fuzz::parts(data, size);
    const std::string& content_type = parts.size() > 1 ? parts[0] : std::string();
    const std::string& body = parts.back();
    const std::string text = net::decode_body(body, content_type);
    if (!well_formed_utf8(text)) std::abort();
    net::code_points::length(text);
    if (const auto name = net::encoding_of_content_type(content_type)) {
        if (!well_formed_utf8(net::decode_as(body, *name))) std::abort();
    }
    return 0;
}
