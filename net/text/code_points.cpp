#include "net/text/code_points.h"

namespace net::code_points {
namespace {

std::size_t width_at(std::string_view s, std::size_t pos) {
    const sequence at = sequence_at(s, pos);
    return at.well_formed ? at.length : 1;
}

// Byte offset of code point number index, or s.size() when there are fewer.
std::size_t offset_of(std::string_view s, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < index && pos < s.size(); ++n) pos += width_at(s, pos);
    return pos;
}

}  // namespace

sequence sequence_at(std::string_view s, std::size_t pos) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    constexpr char32_t replacement = 0xFFFD;
    const unsigned char lead = at(pos);
    if (lead < 0x80) return {1, true, lead};
    std::size_t need = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {1, false, replacement};
    }
    // The lead's payload bits: 5, 4 or 3 of them for two, three or four bytes.
    char32_t code_point = lead & (0x3F >> need);
    for (std::size_t k = 1; k <= need; ++k) {
        const bool ok = pos + k < s.size() && at(pos + k) >= (k == 1 ? low : 0x80) &&
                        at(pos + k) <= (k == 1 ? high : 0xBF);
        if (!ok) return {k, false, replacement};
        code_point = code_point << 6 | (at(pos + k) & 0x3F);
    }
    return {need + 1, true, code_point};
}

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
