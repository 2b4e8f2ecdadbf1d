// The Big5 decoder of the WHATWG Encoding Standard: Big5 with the HKSCS extensions.
#include "net/charset/private/decoder_steps.h"
#include "net/charset/private/legacy_decoders.h"

namespace net::legacy_decoders {

using namespace decoder_steps;

namespace {

// Four pointers stand for a letter and a combining mark, which Unicode has no single character
// for.
bool put_pair(std::string& out, std::size_t pointer) {
    const char32_t base = pointer == 1133 || pointer == 1135   ? 0x00CA
                          : pointer == 1164 || pointer == 1166 ? 0x00EA
                                                               : 0;
    if (base == 0) return false;
    append_utf8(out, base);
    append_utf8(out, pointer == 1133 || pointer == 1164 ? 0x0304 : 0x030C);
    return true;
}

}  // namespace

std::string big5(std::string_view bytes) {
    return decode_pairs(
        bytes, [](unsigned b, std::string& out) { return lead_or_error(b, 0x81, 0xFE, out); },
        [](unsigned lead, unsigned trail, std::string& out) {
            if (!in(trail, 0x40, 0x7E) && !in(trail, 0xA1, 0xFE)) return false;
            const std::size_t pointer =
                (lead - 0x81) * 157 + (trail - (trail < 0x7F ? 0x40 : 0x62));
            return put_pair(out, pointer) ||
                   put_if_any(out, charset_indexes::code_point(charset_indexes::big5, pointer));
        });
}

}  // namespace net::legacy_decoders
