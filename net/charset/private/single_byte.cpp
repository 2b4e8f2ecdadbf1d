// The single-byte decoders, x-user-defined and replacement of the WHATWG Encoding Standard.
#include "net/charset/private/decoder_steps.h"
#include "net/charset/private/legacy_decoders.h"

namespace net::legacy_decoders {

using namespace decoder_steps;

std::string single_byte(std::string_view bytes, charset_indexes::single_byte_index index) {
    const std::array<char16_t, 128>& upper = charset_indexes::single_byte(index);
    std::string out = reserved_for(bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned b = byte_at(bytes, i);
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else {
            put_or_error(out, upper[b - 0x80]);
        }
    }
    return out;
}

std::string x_user_defined(std::string_view bytes) {
    std::string out = reserved_for(bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned b = byte_at(bytes, i);
        append_utf8(out, b < 0x80 ? b : 0xF780 + b - 0x80);
    }
    return out;
}

// The encodings browsers refuse to read (ISO-2022-KR, HZ-GB-2312 and others, where script can
// hide in what a page seems to say): any input at all is one error.
std::string replacement(std::string_view bytes) {
    return bytes.empty() ? std::string() : std::string(replacement_character);
}

}  // namespace net::legacy_decoders
