#pragma once

// Reading decoded UTF-8 back as code points, so that cases state what the WHATWG Encoding
// Standard's decoders give as code points, and hex for byte sequences in failure messages.

#include <cstdio>
#include <string>
#include <string_view>

#include "net/text/code_points.h"

namespace charset_test {

inline std::u32string code_points_of(std::string_view utf8) {
    std::u32string out;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const net::code_points::sequence at = net::code_points::sequence_at(utf8, pos);
        out += at.well_formed ? at.code_point : U'\uFFFD';
        pos += at.length;
    }
    return out;
}

inline std::string hex(std::string_view bytes) {
    constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        out += digits[(c >> 4) & 0xF];
        out += digits[c & 0xF];
        out += ' ';
    }
    return out;
}

inline std::string hex(std::u32string_view code_points) {
    std::string out;
    for (const char32_t cp : code_points) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "U+%04X ", static_cast<unsigned>(cp));
        out += buf;
    }
    return out;
}

}  // namespace charset_test
