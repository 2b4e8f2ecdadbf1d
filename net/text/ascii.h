#pragma once

// ASCII-only character tests for protocol and markup text, whatever the locale.

#include <string>
#include <string_view>

namespace net::ascii {

// Space as HTML and HTTP headers count it: space, tab, line feed, form feed, carriage return.
constexpr bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

constexpr char to_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string to_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = to_lower(c);
    return out;
}

}  // namespace net::ascii
