#pragma once

// The questions the lookups ask of a document, asked by the markup fuzz targets. Only
// net::failure may come out.

#include <optional>
#include <string>

#include "lookup/character_search.h"
#include "net/markup/markup_tree.h"
#include "net/net_failure.h"
#include "net/text/code_points.h"

namespace fuzz {

// The attribute's value, or nothing when the element has none, so that the walk goes on.
inline std::optional<std::string> attribute_if_any(net::element e, const char* name) {
    try {
        return net::attribute(e, name);
    } catch (const net::failure&) {
        return std::nullopt;
    }
}

inline void ask(const net::document& doc) {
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

}  // namespace fuzz
