#pragma once

// Splits a fuzz input into parts at a separator line, so that one input can carry several
// pages (a search page and its guild pages, a content type and a body).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline constexpr std::string_view separator = "\n--\n";

inline std::vector<std::string> parts(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> out;
    for (;;) {
        const std::size_t at = rest.find(separator);
        out.emplace_back(rest.substr(0, at));
        if (at == std::string_view::npos) return out;
        rest.remove_prefix(at + separator.size());
    }
}

}  // namespace fuzz
