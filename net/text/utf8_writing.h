#pragma once

#include <string>
#include <string_view>

namespace net {

inline constexpr std::string_view replacement_character = "\xEF\xBF\xBD";  // U+FFFD

// Appends a Unicode scalar value as UTF-8.
inline void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
        return;
    }
    char b[4];
    std::size_t n = 0;
    if (cp < 0x800) {
        b[n++] = static_cast<char>(0xC0 | cp >> 6);
    } else if (cp < 0x10000) {
        b[n++] = static_cast<char>(0xE0 | cp >> 12);
        b[n++] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    } else {
        b[n++] = static_cast<char>(0xF0 | cp >> 18);
        b[n++] = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        b[n++] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    }
    b[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    out.append(b, n);
}

}  // namespace net
