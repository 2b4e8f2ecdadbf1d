// The markup queries and the code-point cuts over a document from the input, asked what the
// lookups ask. Only net::failure may come out.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "lookup/character_search.h"
#include "net/code_points.h"
#include "net/failure.h"
#include "net/markup_tree.h"
#include "net/text_decoding.h"

namespace {

// The attribute's value, or nothing when the element has none, so that the walk goes on.
std::optional<std::string> attribute_if_any(net::element e, const char* name) {
    try {
        return net::attribute(e, name);
    } catch (const net::failure&) {
        return std::nullopt;
    }
}

void ask(const net::document& doc) {
    const net::element top = net::root(doc);
    for (const char* name : {"section", "li", "item", "a", "em", "dd", "h1"}) {
        for (const net::element e :
             net::find_all(top, name, name[0] == 's' ? "characterInfo" : "")) {
            const std::string text = net::text(e);
            net::code_points::slice(text, 1, net::code_points::length(text));
            net::code_points::find(text, "',");
            if (const auto href = attribute_if_any(e, "href"))
                lookup::read_guild_link(*href, attribute_if_any(e, "onclick").value_or(""));
            net::text(net::find_first(e, "em"));  // fails when there is none
        }
    }
    net::at(net::find_all(top, "em"), 2);
    net::attribute(net::find_first(top, "a"), "class");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The tree is built from text the decoder made, which is always UTF-8.
    const std::string text = net::to_utf8({reinterpret_cast<const char*>(data), size}, "UTF-8");
    const net::document doc = net::parse_html(text);
    try {
        ask(doc);
    } catch (const net::failure&) {
    }
    return 0;
}
