// The EUC-JP decoder of the WHATWG Encoding Standard: JIS X 0208, halfwidth katakana after 0x8E
// and JIS X 0212 after 0x8F.
#include "net/charset/private/decoder_steps.h"
#include "net/charset/private/legacy_decoders.h"

namespace net::legacy_decoders {

using namespace decoder_steps;

std::string euc_jp(std::string_view bytes) {
    std::string out = reserved_for(bytes);
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        unsigned lead = byte_at(bytes, i++);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            continue;
        }
        if (!(lead == 0x8E || lead == 0x8F || in(lead, 0xA1, 0xFE)) || i == n) {
            out += replacement_character;
            continue;
        }
        unsigned trail = byte_at(bytes, i);
        if (lead == 0x8E && in(trail, 0xA1, 0xDF)) {
            append_utf8(out, 0xFF61 - 0xA1 + trail);
            ++i;
            continue;
        }
        const bool jis0212 = lead == 0x8F && in(trail, 0xA1, 0xFE);
        if (jis0212) {
            // 0x8F and the first byte of the pair; the pair's lead is that byte.
            lead = trail;
            if (++i == n) {
                out += replacement_character;
                continue;
            }
            trail = byte_at(bytes, i);
        }
        char32_t code_point = 0;
        if (in(lead, 0xA1, 0xFE) && in(trail, 0xA1, 0xFE)) {
            const std::size_t pointer = (lead - 0xA1) * 94 + (trail - 0xA1);
            code_point = jis0212 ? charset_indexes::code_point(charset_indexes::jis0212, pointer)
                                 : charset_indexes::code_point(charset_indexes::jis0208, pointer);
        }
        put_or_error(out, code_point);
        if (code_point != 0 || trail >= 0x80) ++i;
    }
    return out;
}

}  // namespace net::legacy_decoders
