// Every entry of every index read back through its decoder: the bytes that the WHATWG Encoding
// Standard gives each pointer must decode to the index's code point, so a wrong offset, a range
// edge left out or a table cut short shows as the first pointer that reads wrong.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "net/charset/decode_body.h"
#include "net/charset/indexes.h"
#include "tests/net/charset_test_support.h"

namespace {

namespace idx = net::charset_indexes;
using charset_test::code_points_of;
using charset_test::hex;

using bytes_of = std::function<std::string(std::size_t pointer)>;

// The cast keeps only the low eight bits, so a value above 0xFF would turn silently into another
// byte.
std::string chars(std::initializer_list<std::size_t> values) {
    std::string out;
    for (const std::size_t v : values) out += static_cast<char>(v);
    return out;
}

// Decodes the bytes of every pointer that has a code point, pointers in skip aside, each pair
// apart from the next by a space, and compares each with the index.
template <typename CodePoint>
void round_trip(const char* encoding, std::span<const CodePoint> index, const bytes_of& bytes,
                std::size_t from, std::size_t to, const std::function<bool(std::size_t)>& skip) {
    // Each pointer kept adds exactly two code points to expected, its own and a space, which lets
    // the k-th pointer's share be cut out at 2 * k below. An index entry of 0 means that the
    // pointer has no code point.
    std::string input;
    std::u32string expected;
    std::vector<std::size_t> pointers;
    for (std::size_t p = from; p < to && p < index.size(); ++p) {
        if (index[p] == 0 || skip(p)) continue;
        input += bytes(p) + " ";
        expected += static_cast<char32_t>(index[p]);
        expected += U' ';
        pointers.push_back(p);
    }
    // Without this, an empty index or a range skipped whole would pass with nothing compared.
    ASSERT_FALSE(pointers.empty()) << encoding;
    const std::u32string actual = code_points_of(net::decode_as(input, encoding));
    // The first mismatch returns, so on reaching k the pairs before it have matched and actual
    // holds at least 2 * k code points. substr therefore cannot start past the end and throw; a
    // text that stops early gives a short got, which differs from want.
    for (std::size_t k = 0; k < pointers.size(); ++k) {
        const std::u32string_view want = std::u32string_view(expected).substr(2 * k, 2);
        const std::u32string_view got = std::u32string_view(actual).substr(2 * k, 2);
        if (got != want) {
            FAIL() << encoding << " pointer " << pointers[k] << " (" << hex(bytes(pointers[k]))
                   << ") gave " << hex(got) << "instead of " << hex(want);
        }
    }
    // The loop looks no further than the last pair, so extra text decoded after it shows only
    // here.
    EXPECT_EQ(actual.size(), expected.size()) << encoding;
}

const auto none = [](std::size_t) { return false; };

// The lead byte counts from 0x81; the first low_trails trails count from 0x40 and the rest are
// moved by high_offset, which leaves a gap. EUC-KR pointer 13444 is 70 * 190 + 144 and gives 0xC7
// 0xD1. With 0x3F low trails and offset 0x41, trail 62 is 0x7E and trail 63 is 0x80, stepping over
// 0x7F; Big5's offset 0x62 makes trail 63 0xA1.
std::string two_byte(std::size_t pointer, std::size_t per_lead, std::size_t low_trails,
                     std::size_t high_offset) {
    const std::size_t t = pointer % per_lead;
    return chars({pointer / per_lead + 0x81, t < low_trails ? t + 0x40 : t + high_offset});
}

TEST(CharsetIndexes, EveryEntryDecodesToItsCodePoint) {
    round_trip(
        "EUC-KR", idx::euc_kr, [](std::size_t p) { return two_byte(p, 190, 0, 0x41); }, 0,
        idx::euc_kr.size(), none);
    round_trip(
        "gb18030", idx::gb18030, [](std::size_t p) { return two_byte(p, 190, 0x3F, 0x41); }, 0,
        idx::gb18030.size(), none);
    round_trip(
        "GBK", idx::gb18030, [](std::size_t p) { return two_byte(p, 190, 0x3F, 0x41); }, 0,
        idx::gb18030.size(), none);
    // Big5's four pointers that decode to a letter and a mark are cases of their own.
    round_trip(
        "Big5", idx::big5, [](std::size_t p) { return two_byte(p, 157, 0x3F, 0x62); }, 0,
        idx::big5.size(),
        [](std::size_t p) { return p == 1133 || p == 1135 || p == 1164 || p == 1166; });
    const auto euc_jp = [](std::size_t p) { return chars({p / 94 + 0xA1, p % 94 + 0xA1}); };
    // Two bytes from 0xA1 to 0xFE reach 94 rows of 94, so this run stops at pointer 8835; the
    // Shift_JIS run below goes on to the end of the index.
    round_trip("EUC-JP", idx::jis0208, euc_jp, 0, 94 * 94, none);
    round_trip(
        "EUC-JP", idx::jis0212,
        [](std::size_t p) {
            return chars({0x8F, p / 94 + 0xA1, p % 94 + 0xA1});
        },
        0, 94 * 94, none);
    round_trip(
        "ISO-2022-JP", idx::jis0208,
        [](std::size_t p) {
            // ESC $ B switches to two-byte characters and ESC ( B back to ASCII, so that the space
            // round_trip adds is read as a space and not as half of a pair.
            return chars({0x1B, '$', 'B', p / 94 + 0x21, p % 94 + 0x21, 0x1B, '(', 'B'});
        },
        0, 94 * 94, none);
    // Shift_JIS reads all of jis0208, its user-defined area (pointers 8836 to 10715) apart.
    round_trip(
        "Shift_JIS", idx::jis0208,
        [](std::size_t p) {
            // Leads below 0x1F become 0x81 to 0x9F and the others start at 0xE0; trails step over
            // 0x7F. Pointer 283 has lead 1 and trail 95, hence 0x82 0xA0. The pointers skipped
            // below are leads 47 to 56, bytes 0xF0 to 0xF9.
            const std::size_t lead = p / 188, t = p % 188;
            return chars({lead < 0x1F ? lead + 0x81 : lead + 0xC1, t < 0x3F ? t + 0x40 : t + 0x41});
        },
        0, idx::jis0208.size(), [](std::size_t p) { return p >= 8836 && p <= 10715; });
}

TEST(CharsetIndexes, EverySingleByteEntryDecodesToItsCodePoint) {
    const std::pair<const char*, idx::single_byte_index> encodings[] = {
        {"IBM866", idx::single_byte_index::ibm866},
        {"ISO-8859-2", idx::single_byte_index::iso_8859_2},
        {"ISO-8859-3", idx::single_byte_index::iso_8859_3},
        {"ISO-8859-4", idx::single_byte_index::iso_8859_4},
        {"ISO-8859-5", idx::single_byte_index::iso_8859_5},
        {"ISO-8859-6", idx::single_byte_index::iso_8859_6},
        {"ISO-8859-7", idx::single_byte_index::iso_8859_7},
        {"ISO-8859-8", idx::single_byte_index::iso_8859_8},
        {"ISO-8859-8-I", idx::single_byte_index::iso_8859_8},
        {"ISO-8859-10", idx::single_byte_index::iso_8859_10},
        {"ISO-8859-13", idx::single_byte_index::iso_8859_13},
        {"ISO-8859-14", idx::single_byte_index::iso_8859_14},
        {"ISO-8859-15", idx::single_byte_index::iso_8859_15},
        {"ISO-8859-16", idx::single_byte_index::iso_8859_16},
        {"KOI8-R", idx::single_byte_index::koi8_r},
        {"KOI8-U", idx::single_byte_index::koi8_u},
        {"macintosh", idx::single_byte_index::macintosh},
        {"windows-874", idx::single_byte_index::windows_874},
        {"windows-1250", idx::single_byte_index::windows_1250},
        {"windows-1251", idx::single_byte_index::windows_1251},
        {"windows-1252", idx::single_byte_index::windows_1252},
        {"windows-1253", idx::single_byte_index::windows_1253},
        {"windows-1254", idx::single_byte_index::windows_1254},
        {"windows-1255", idx::single_byte_index::windows_1255},
        {"windows-1256", idx::single_byte_index::windows_1256},
        {"windows-1257", idx::single_byte_index::windows_1257},
        {"windows-1258", idx::single_byte_index::windows_1258},
        {"x-mac-cyrillic", idx::single_byte_index::x_mac_cyrillic},
    };
    for (const auto& [encoding, which] : encodings) {
        const std::array<char16_t, 128>& upper = idx::single_byte(which);
        // The index covers the upper half of the byte values, so pointer 0 is byte 0x80 and
        // pointer 127 is byte 0xFF.
        round_trip(
            encoding, std::span<const char16_t>(upper),
            [](std::size_t p) { return chars({p + 0x80}); }, 0, 128, none);
    }
}

// The four-byte sequence of a gb18030 ranges pointer.
std::string four_bytes(std::uint32_t p) {
    // The second and fourth bytes take 10 values and the third 126, so one step of the first is
    // worth 10 * 126 * 10 = 12600 pointers. Pointer 39419 splits into 3, 1, 35 and 9, which gives
    // 0x84 0x31 0xA4 0x39.
    return chars({p / 12600 + 0x81, p / 1260 % 10 + 0x30, p / 10 % 126 + 0x81, p % 10 + 0x30});
}

TEST(CharsetIndexes, EachGb18030RangeDecodesAtBothEnds) {
    const auto& ranges = idx::gb18030_ranges;
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        // The Basic Multilingual Plane ends at pointer 39419; the last range goes on to U+10FFFF.
        const std::uint32_t next = k + 1 < ranges.size() ? ranges[k + 1].pointer : 1237576;
        // Pointers 39420 to 188999 stand for nothing, so the range before 189000 cannot end at
        // next - 1 as the others do. 1237576 is one past the pointer of U+10FFFF, since 0x10000 +
        // (1237575 - 189000) is 0x10FFFF.
        const std::uint32_t last = next == 189000 ? 39419 : next - 1;
        for (const std::uint32_t p : {ranges[k].pointer, last}) {
            const char32_t want =
                p == 7457 ? U'\uE7C7' : ranges[k].code_point + (p - ranges[k].pointer);
            EXPECT_EQ(hex(code_points_of(net::decode_as(four_bytes(p), "gb18030"))),
                      hex(std::u32string(1, want)))
                << "pointer " << p;
        }
    }
}

}  // namespace
