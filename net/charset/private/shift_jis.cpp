// The Shift_JIS decoder of the WHATWG Encoding Standard: windows-31j, with its user-defined area.
#include "net/charset/private/decoder_steps.h"
#include "net/charset/private/legacy_decoders.h"

namespace net::legacy_decoders {

using namespace decoder_steps;

namespace {

bool single(unsigned b, std::string& out) {
    if (b == 0x80) {
        append_utf8(out, b);
        return false;
    }
    if (in(b, 0xA1, 0xDF)) {
        append_utf8(out, 0xFF61 - 0xA1 + b);  // halfwidth katakana
        return false;
    }
    return in(b, 0x81, 0x9F) || lead_or_error(b, 0xE0, 0xFC, out);
}

bool pair(unsigned lead, unsigned trail, std::string& out) {
    if (!in(trail, 0x40, 0x7E) && !in(trail, 0x80, 0xFC)) return false;
    const std::size_t pointer =
        (lead - (lead < 0xA0 ? 0x81 : 0xC1)) * 188 + (trail - (trail < 0x7F ? 0x40 : 0x41));
    if (pointer >= 8836 && pointer <= 10715) {
        return put_if_any(out, 0xE000 - 8836 + pointer);  // the user-defined area, as private use
    }
    return put_if_any(out, charset_indexes::code_point(charset_indexes::jis0208, pointer));
}

}  // namespace

std::string shift_jis(std::string_view bytes) { return decode_pairs(bytes, single, pair); }

}  // namespace net::legacy_decoders
