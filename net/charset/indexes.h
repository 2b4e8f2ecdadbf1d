#pragma once

// The WHATWG Encoding Standard's indexes, generated from its index files by tools/charset_tables
// into private/indexes_data.cpp: for each pointer the code point, or 0 where the index has none
// (no index maps a pointer to U+0000).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace net::charset_indexes {

extern const std::span<const char32_t> big5;
extern const std::span<const char16_t> euc_kr;
extern const std::span<const char16_t> gb18030;
extern const std::span<const char16_t> jis0208;
extern const std::span<const char16_t> jis0212;

// The index gb18030 ranges: from each pointer on, code points count up from this one.
struct range {
    std::uint32_t pointer;
    char32_t code_point;
};
extern const std::span<const range> gb18030_ranges;

// The code point of a pointer in one of the indexes above, or 0.
template <typename CodePoint>
constexpr char32_t code_point(std::span<const CodePoint> index, std::size_t pointer) {
    return pointer < index.size() ? index[pointer] : 0;
}

// The single-byte indexes: code points of the bytes 0x80 to 0xFF.
enum class single_byte_index {
    ibm866,
    iso_8859_2,
    iso_8859_3,
    iso_8859_4,
    iso_8859_5,
    iso_8859_6,
    iso_8859_7,
    iso_8859_8,
    iso_8859_10,
    iso_8859_13,
    iso_8859_14,
    iso_8859_15,
    iso_8859_16,
    koi8_r,
    koi8_u,
    macintosh,
    windows_874,
    windows_1250,
    windows_1251,
    windows_1252,
    windows_1253,
    windows_1254,
    windows_1255,
    windows_1256,
    windows_1257,
    windows_1258,
    x_mac_cyrillic,
};
inline constexpr std::size_t single_byte_count = 27;

const std::array<char16_t, 128>& single_byte(single_byte_index which);

}  // namespace net::charset_indexes
