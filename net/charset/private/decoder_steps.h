#pragma once

// What the decoders share: reading a byte, writing code points and errors as UTF-8, and the loop
// of the decoders whose characters are one byte or a lead and a trail byte.

#include <cstddef>
#include <string>
#include <string_view>

#include "net/text/utf8_writing.h"

namespace net::decoder_steps {

inline unsigned byte_at(std::string_view bytes, std::size_t i) {
    return static_cast<unsigned char>(bytes[i]);
}

inline bool in(unsigned b, unsigned low, unsigned high) { return b >= low && b <= high; }

// Room for text that is mostly two-byte characters, which take three bytes as UTF-8.
inline std::string reserved_for(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2 + 16);
    return out;
}

// Writes the code point, or U+FFFD for 0, which stands for "the index has none".
inline void put_or_error(std::string& out, char32_t code_point) {
    if (code_point == 0) {
        out += replacement_character;
    } else {
        append_utf8(out, code_point);
    }
}

// Decodes as EUC-KR, Big5 and Shift_JIS do: an ASCII byte is itself; any other byte is read on
// its own by `single`, which writes what it gives and returns false, or returns true when it
// leads a pair. `pair` writes the pair's code points and returns whether it has any; a pair
// without them is one error, its trail read again when it is ASCII, and so is a lead at the end.
template <typename Single, typename Pair>
std::string decode_pairs(std::string_view bytes, Single single, Pair pair) {
    std::string out = reserved_for(bytes);
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned lead = byte_at(bytes, i++);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            continue;
        }
        if (!single(lead, out)) continue;
        if (i == n) {
            out += replacement_character;
            continue;
        }
        const unsigned trail = byte_at(bytes, i);
        if (pair(lead, trail, out)) {
            ++i;
            continue;
        }
        out += replacement_character;
        if (trail >= 0x80) ++i;
    }
    return out;
}

// For `single`: a byte that leads a pair when within [low, high], else an error.
inline bool lead_or_error(unsigned b, unsigned low, unsigned high, std::string& out) {
    if (in(b, low, high)) return true;
    out += replacement_character;
    return false;
}

// For `pair`: writes a code point from an index, false when it is 0.
inline bool put_if_any(std::string& out, char32_t code_point) {
    if (code_point == 0) return false;
    append_utf8(out, code_point);
    return true;
}

}  // namespace net::decoder_steps
