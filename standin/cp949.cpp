#include "standin/cp949.h"

#include <array>
#include <cstdint>
#include <memory>

#include "net/charset/indexes.h"
#include "net/text/code_points.h"

namespace standin {
namespace {

// For each code point of the Basic Multilingual Plane, one more than its first pointer in the
// WHATWG Encoding Standard's index euc-kr, or 0 when it has none: the standard's EUC-KR encoder,
// which writes windows-949.
const std::array<std::uint16_t, 0x10000>& pointers() {
    static const auto table = [] {
        auto t = std::make_unique<std::array<std::uint16_t, 0x10000>>();
        t->fill(0);
        const auto& index = net::charset_indexes::euc_kr;
        for (std::size_t pointer = index.size(); pointer-- > 0;) {
            if (index[pointer] != 0) (*t)[index[pointer]] = static_cast<std::uint16_t>(pointer + 1);
        }
        return t;
    }();
    return *table;
}

// Encodes all of utf8; sets substituted when a character had to become a reference.
std::string encode(std::string_view utf8, bool& substituted) {
    const auto& table = pointers();
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const net::code_points::sequence at = net::code_points::sequence_at(utf8, pos);
        pos += at.well_formed ? at.length : 1;
        const char32_t cp = at.well_formed ? at.code_point : 0xFFFD;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        const std::uint16_t entry = cp < table.size() ? table[cp] : 0;
        if (entry == 0) {
            substituted = true;
            out += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
            continue;
        }
        const unsigned pointer = entry - 1u;
        out += static_cast<char>(pointer / 190 + 0x81);
        out += static_cast<char>(pointer % 190 + 0x41);
    }
    return out;
}

}  // namespace

std::string to_cp949(std::string_view utf8) {
    bool substituted = false;
    return encode(utf8, substituted);
}

bool fits_cp949(std::string_view utf8) {
    bool substituted = false;
    encode(utf8, substituted);
    return !substituted;
}

}  // namespace standin
