// The EUC-KR decoder of the WHATWG Encoding Standard: windows-949, the Unified Hangul Code.
#include "net/charset/private/decoder_steps.h"
#include "net/charset/private/legacy_decoders.h"

namespace net::legacy_decoders {

using namespace decoder_steps;

std::string euc_kr(std::string_view bytes) {
    return decode_pairs(
        bytes, [](unsigned b, std::string& out) { return lead_or_error(b, 0x81, 0xFE, out); },
        [](unsigned lead, unsigned trail, std::string& out) {
            return in(trail, 0x41, 0xFE) &&
                   put_if_any(out,
                              charset_indexes::code_point(charset_indexes::euc_kr,
                                                          (lead - 0x81) * 190 + (trail - 0x41)));
        });
}

}  // namespace net::legacy_decoders
