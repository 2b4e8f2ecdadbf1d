// The gb18030 decoder of the WHATWG Encoding Standard, which also reads every page labelled GBK
// or GB2312: two-byte characters from the index gb18030, four-byte ones from its ranges.
#include <algorithm>

#include "net/charset/private/decoder_steps.h"
#include "net/charset/private/legacy_decoders.h"

namespace net::legacy_decoders {

using namespace decoder_steps;

namespace {

// The code point of a four-byte sequence's pointer, or 0 for one that names none.
char32_t ranges_code_point(std::uint32_t pointer) {
    if ((pointer > 39419 && pointer < 189000) || pointer > 1237575) return 0;
    if (pointer == 7457) return 0xE7C7;
    const auto& ranges = charset_indexes::gb18030_ranges;
    const auto after = std::upper_bound(
        ranges.begin(), ranges.end(), pointer,
        [](std::uint32_t p, const charset_indexes::range& r) { return p < r.pointer; });
    const charset_indexes::range& r = *(after - 1);  // the first range starts at pointer 0
    return r.code_point + (pointer - r.pointer);
}

bool digit(unsigned b) { return in(b, 0x30, 0x39); }

}  // namespace

std::string gb18030(std::string_view bytes) {
    std::string out = reserved_for(bytes);
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned first = byte_at(bytes, i++);
        if (first < 0x80) {
            out += static_cast<char>(first);
            continue;
        }
        if (first == 0x80) {
            append_utf8(out, 0x20AC);
            continue;
        }
        if (first == 0xFF || i == n) {
            out += replacement_character;
            continue;
        }
        const unsigned second = byte_at(bytes, i);
        if (!digit(second)) {
            char32_t code_point = 0;
            if (in(second, 0x40, 0x7E) || in(second, 0x80, 0xFE)) {
                const std::size_t pointer =
                    (first - 0x81) * 190 + (second - (second < 0x7F ? 0x40 : 0x41));
                code_point = charset_indexes::code_point(charset_indexes::gb18030, pointer);
            }
            put_or_error(out, code_point);
            if (code_point != 0 || second >= 0x80) ++i;
            continue;
        }
        // A four-byte sequence: first, digit, 0x81 to 0xFE, digit. Cut off by the end it is one
        // error; broken after its second byte, all but its first byte are read again.
        const std::size_t at_second = i;
        if (i + 1 == n) {
            out += replacement_character;
            break;
        }
        const unsigned third = byte_at(bytes, i + 1);
        if (!in(third, 0x81, 0xFE)) {
            out += replacement_character;
            i = at_second;
            continue;
        }
        if (i + 2 == n) {
            out += replacement_character;
            break;
        }
        const unsigned fourth = byte_at(bytes, i + 2);
        if (!digit(fourth)) {
            out += replacement_character;
            i = at_second;
            continue;
        }
        const std::uint32_t pointer = (first - 0x81) * (10 * 126 * 10) +
                                      (second - 0x30) * (10 * 126) + (third - 0x81) * 10 +
                                      (fourth - 0x30);
        put_or_error(out, ranges_code_point(pointer));
        i += 3;
    }
    return out;
}

}  // namespace net::legacy_decoders
