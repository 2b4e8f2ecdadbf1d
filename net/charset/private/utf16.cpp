#include "net/charset/private/utf16.h"

#include "net/text/utf8_writing.h"

namespace net {

std::string utf16_to_utf8(std::string_view bytes, bool big_endian) {
    const auto unit_at = [&](std::size_t pos) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[pos]);
        const auto b = static_cast<unsigned char>(bytes[pos + 1]);
        return big_endian ? a << 8 | b : b << 8 | a;
    };
    const auto high = [](char32_t u) { return u >= 0xD800 && u <= 0xDBFF; };
    const auto low = [](char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    std::size_t pos = 0;
    for (; pos + 2 <= bytes.size(); pos += 2) {
        const char32_t unit = unit_at(pos);
        if (!high(unit)) {
            if (low(unit)) {
                out += replacement_character;
            } else {
                append_utf8(out, unit);
            }
            continue;
        }
        if (pos + 4 > bytes.size()) {
            out += replacement_character;  // a high surrogate, and an odd byte, left at the end
            return out;
        }
        const char32_t next = unit_at(pos + 2);
        if (low(next)) {
            append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
            pos += 2;
        } else {
            out += replacement_character;  // the next unit is read on its own
        }
    }
    if (pos < bytes.size()) out += replacement_character;
    return out;
}

}  // namespace net
