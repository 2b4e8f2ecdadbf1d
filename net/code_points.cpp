#include "net/code_points.h"

namespace net::code_points {
namespace {

bool continuation(std::string_view s, std::size_t i) {
    return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
}

// Bytes taken by the code point at pos. A malformed sequence counts as one character per byte,
// so a cut never lands inside a well-formed character and never reads past the end.
std::size_t width_at(std::string_view s, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    std::size_t width = 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        width = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        width = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        width = 4;
    }
    for (std::size_t k = 1; k < width; ++k) {
        if (!continuation(s, pos + k)) return 1;
    }
    return width;
}

// Byte offset of code point number index, or s.size() when there are fewer.
std::size_t offset_of(std::string_view s, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < index && pos < s.size(); ++n) pos += width_at(s, pos);
    return pos;
}

}  // namespace

std::size_t length(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < utf8.size(); pos += width_at(utf8, pos)) ++n;
    return n;
}

std::string slice(std::string_view utf8, std::size_t begin, std::size_t end) {
    if (end <= begin) return {};
    const std::size_t from = offset_of(utf8, begin);
    std::size_t to = from;
    for (std::size_t n = begin; n < end && to < utf8.size(); ++n) to += width_at(utf8, to);
    return std::string(utf8.substr(from, to - from));
}

std::optional<std::size_t> find(std::string_view utf8, std::string_view needle) {
    std::size_t pos = 0;
    std::size_t index = 0;
    while (true) {
        if (utf8.substr(pos).starts_with(needle)) return index;
        if (pos >= utf8.size()) return std::nullopt;
        pos += width_at(utf8, pos);
        ++index;
    }
}

}  // namespace net::code_points
