// Each decoder against what the WHATWG Encoding Standard's algorithm gives: characters at the
// edges of the lead and trail ranges, every error path with its exact count of U+FFFD, and an
// ASCII byte after a bad lead read again on its own.

#include <gtest/gtest.h>

#include <string>

#include "net/charset/decode_body.h"
#include "tests/net/charset_test_support.h"

namespace {

using namespace std::string_literals;
using charset_test::code_points_of;
using charset_test::hex;

struct decoding_case {
    const char* encoding;
    std::string bytes;
    std::u32string code_points;
};

void PrintTo(const decoding_case& c, std::ostream* os) {
    *os << c.encoding << " " << hex(c.bytes) << "-> " << hex(c.code_points);
}

class Decoding : public testing::TestWithParam<decoding_case> {};

TEST_P(Decoding, GivesTheStandardsCodePoints) {
    const decoding_case& c = GetParam();
    EXPECT_EQ(hex(code_points_of(net::decode_as(c.bytes, c.encoding))), hex(c.code_points));
}

constexpr char32_t E = U'\uFFFD';

INSTANTIATE_TEST_SUITE_P(
    EucKr, Decoding,
    testing::ValuesIn(std::vector<decoding_case>{
        {"EUC-KR", "\xC9\xA1\x42", {E, U'B'}},  // user-defined row: the B is kept
        {"EUC-KR", "\xA2\xE8\xFF", {E, E}},
        {"EUC-KR", "\x81\x41", {U'\uAC02'}},  // first lead, first trail
        {"EUC-KR", "\xFD\xFE", {U'\u8A70'}},  // last trail
        {"EUC-KR", "\x8C\x63\xC7\xD1", {U'\uB620', U'\uD55C'}},
        {"EUC-KR", "\xFE\xFE", {E}},        // no character: both bytes go
        {"EUC-KR", "\x81\x40", {E, U'@'}},  // below the trails, ASCII: read again
        {"EUC-KR", "\x81\xFF", {E}},
        {"EUC-KR", "\x80\xFF", {E, E}},  // not leads
        {"EUC-KR", "a\xC7", {U'a', E}},  // lead at the end
    }));

INSTANTIATE_TEST_SUITE_P(
    Gb18030, Decoding,
    testing::ValuesIn(std::vector<decoding_case>{
        {"gb18030", "\x80", {U'\u20AC'}},
        {"gb18030", "\xFF", {E}},
        {"gb18030", "\x81\x40", {U'\u4E02'}},
        {"gb18030", "\xFE\xFE", {U'\uE4C5'}},
        {"gb18030", "\xFE\x80", {U'\u4723'}},
        {"gb18030", "\x81\x7F", {E, U'\x7F'}},
        {"gb18030", "\x81\xFF", {E}},
        {"gb18030", "\xA6\xD9\xFE\x59", {U'\uFE10', U'\u9FB4'}},  // as GB18030-2022 maps them
        {"gb18030", "\xA3\xA0", {U'\u3000'}},
        // Four bytes: the first and last ranges, the pointer the ranges leave out, the gaps.
        {"gb18030", "\x81\x30\x81\x30", {U'\u0080'}},
        {"gb18030", "\x81\x35\xF4\x37", {U'\uE7C7'}},
        {"gb18030", "\x84\x31\xA4\x39", {U'\uFFFF'}},
        {"gb18030", "\x84\x31\xA5\x30", {E}},
        {"gb18030", "\x8F\x39\xFE\x39", {E}},
        {"gb18030", "\x90\x30\x81\x30", {U'\U00010000'}},
        {"gb18030", "\xE3\x32\x9A\x35", {U'\U0010FFFF'}},
        {"gb18030", "\xE3\x32\x9A\x36", {E}},
        {"gb18030", "\xFE\x39\xFE\x39", {E}},
        // Broken four-byte sequences: all but the first byte are read again.
        {"gb18030", "\x81\x30\x41", {E, U'0', U'A'}},
        {"gb18030", "\x81\x30\x81\x41", {E, U'0', U'\u4E04'}},
        {"gb18030", "\x81\x30\x81\x30\x81\x30", {U'\u0080', E}},
        {"gb18030", "\x81\x30", {E}},
        {"gb18030", "\x81\x30\x81", {E}},
        {"gb18030", "\x81", {E}},
        {"GBK", "\x80\x81\x30\x81\x30", {U'\u20AC', U'\u0080'}},
    }));

INSTANTIATE_TEST_SUITE_P(
    Big5, Decoding,
    testing::ValuesIn(std::vector<decoding_case>{
        {"Big5", "\xA4\x40", {U'\u4E00'}},
        {"Big5", "\xFE\xFE", {U'\u79D4'}},
        {"Big5", "\x87\x40", {U'\u43F0'}},  // HKSCS
        {"Big5", "\x87\x45", {U'\U00027267'}},
        {"Big5", "\x88\x62\x88\x64", {U'\u00CA', U'\u0304', U'\u00CA', U'\u030C'}},
        {"Big5", "\x88\xA3\x88\xA5", {U'\u00EA', U'\u0304', U'\u00EA', U'\u030C'}},
        {"Big5", "\x81\x40", {E, U'@'}},  // no character, ASCII trail read again
        {"Big5", "\xA4\x7F", {E, U'\x7F'}},
        {"Big5", "\xA4\xA0", {E}},
        {"Big5", "\x80\xFF", {E, E}},
        {"Big5", "\xA4", {E}},
    }));

INSTANTIATE_TEST_SUITE_P(
    EucJp, Decoding,
    testing::ValuesIn(std::vector<decoding_case>{
        {"EUC-JP", "\xA1\xA1\xB0\xA1", {U'\u3000', U'\u4E9C'}},
        {"EUC-JP", "\x8E\xA1\x8E\xDF", {U'\uFF61', U'\uFF9F'}},
        {"EUC-JP", "\x8E\xE0", {E}},
        {"EUC-JP", "\x8E\x41", {E, U'A'}},
        {"EUC-JP", "\x8F\xA2\xAF\x8F\xB0\xA1", {U'\u02D8', U'\u4E02'}},  // JIS X 0212
        {"EUC-JP", "\x8F\xA1\xA1", {E}},
        {"EUC-JP", "\x8F\xA2\x41", {E, U'A'}},
        {"EUC-JP", "\x8F\x41", {E, U'A'}},
        {"EUC-JP", "\x8F\xA2", {E}},
        {"EUC-JP", "\xFE\xFE", {E}},
        {"EUC-JP", "\xB0\x0A", {E, U'\n'}},
        {"EUC-JP", "\x80\xA0\xFF", {E, E, E}},
        {"EUC-JP", "\xB0", {E}},
    }));

INSTANTIATE_TEST_SUITE_P(
    ShiftJis, Decoding,
    testing::ValuesIn(std::vector<decoding_case>{
        {"Shift_JIS", "\x80\x7E", {U'\u0080', U'~'}},
        {"Shift_JIS", "\xA1\xDF", {U'\uFF61', U'\uFF9F'}},
        {"Shift_JIS", "\xA0\xFD\xFE\xFF", {E, E, E, E}},
        {"Shift_JIS", "\x81\x40\x82\xA0\x88\x9F", {U'\u3000', U'\u3042', U'\u4E9C'}},
        {"Shift_JIS", "\xEE\xFC\xFC\x4B", {U'\uFF02', U'\u9ED1'}},
        {"Shift_JIS", "\xF0\x40\xF9\xFC", {U'\uE000', U'\uE757'}},  // the user-defined area
        {"Shift_JIS", "\x81\x7F", {E, U'\x7F'}},
        {"Shift_JIS", "\x81\xFD", {E}},
        {"Shift_JIS", "\xFC\xFC", {E}},
        {"Shift_JIS", "\x81", {E}},
    }));

const std::string jis = "\x1B$B", ascii = "\x1B(B";

INSTANTIATE_TEST_SUITE_P(
    Iso2022Jp, Decoding,
    testing::ValuesIn(std::vector<decoding_case>{
        {"ISO-2022-JP", jis + "\x30\x21" + ascii + "a", {U'\u4E9C', U'a'}},
        {"ISO-2022-JP", "\x1B$@\x30\x21", {U'\u4E9C'}},
        {"ISO-2022-JP", "\x1B(J\x5C\x7E\x41", {U'\u00A5', U'\u203E', U'A'}},
        {"ISO-2022-JP", "\x1B(I\x21\x5F\x60", {U'\uFF61', U'\uFF9F', E}},
        // Two switches with nothing between them: the second is an error.
        {"ISO-2022-JP", jis + ascii, {E}},
        {"ISO-2022-JP", "a" + ascii + "\x1B(Jb", {U'a', E, U'b'}},
        // Escapes it does not know: the ESC is an error and what follows it is read again.
        {"ISO-2022-JP", "\x1B(Z", {E, U'(', U'Z'}},
        {"ISO-2022-JP",
         "\x1B"
         "A",
         {E, U'A'}},
        {"ISO-2022-JP", jis + "\x30\x21\x1B(Z", {U'\u4E9C', E, E}},  // "(Z" read as a pair
        {"ISO-2022-JP", "\x1B", {E}},
        {"ISO-2022-JP", "\x1B$", {E, U'$'}},
        // JIS X 0208 pairs: one that names nothing, an escape or a control after a lead, the end.
        {"ISO-2022-JP", jis + "\x22\x2F\x30\x21", {E, U'\u4E9C'}},
        {"ISO-2022-JP", jis + "\x30" + ascii + "x", {E, U'x'}},
        {"ISO-2022-JP", jis + "\x30\x0A\x30\x21", {E, U'\u4E9C'}},
        {"ISO-2022-JP", jis + "\x0A", {E}},
        {"ISO-2022-JP", jis + "\x30", {E}},
        {"ISO-2022-JP", "\x0E\x0F\x80", {E, E, E}},
    }));

INSTANTIATE_TEST_SUITE_P(
    SingleByte, Decoding,
    testing::ValuesIn(std::vector<decoding_case>{
        {"windows-1252", "\x80\x81\xFF", {U'\u20AC', U'\u0081', U'\u00FF'}},
        {"windows-1253", "\xAA", {E}},
        {"windows-1255", "\xD9", {E}},
        {"windows-1258", "A\xCC", {U'A', U'\u0300'}},  // letters and marks stay apart
        {"ISO-8859-8-I", "\xE0", {U'\u05D0'}},
        {"ISO-8859-6", "\xA1", {E}},
        {"ISO-8859-16", "\xA1", {U'\u0104'}},
        {"KOI8-U", "\xAE", {U'\u045E'}},
        {"IBM866", "\x80", {U'\u0410'}},
        {"x-mac-cyrillic", "\xFF", {U'\u20AC'}},
        {"x-user-defined", "A\x80\xFF", {U'A', U'\uF780', U'\uF7FF'}},
        {"replacement", "abc", {E}},
        {"replacement", "", {}},
    }));

INSTANTIATE_TEST_SUITE_P(
    Utf16, Decoding,
    testing::ValuesIn(std::vector<decoding_case>{
        {"UTF-16LE", "\x00\xD8\x00\xDC"s, {U'\U00010000'}},
        {"UTF-16BE", "\xDB\xFF\xDF\xFF"s, {U'\U0010FFFF'}},
        {"UTF-16LE", "\x00\xDC\x41\x00"s, {E, U'A'}},  // lone low surrogate
        {"UTF-16LE", "\x00\xD8\x41\x00"s, {E, U'A'}},  // high surrogate, then a unit on its own
        {"UTF-16LE", "\x00\xD8"s, {E}},
        {"UTF-16LE", "\x00\xD8\x41"s, {E}},  // high surrogate and an odd byte: one error
        {"UTF-16BE", "\x00\x41\x00"s, {U'A', E}},
    }));

INSTANTIATE_TEST_SUITE_P(Utf8, Decoding,
                         testing::ValuesIn(std::vector<decoding_case>{
                             {"UTF-8", "\xF0\x9F", {E}},
                             {"UTF-8", "\xC0\x80", {E, E}},
                             {"UTF-8", "\xED\xA0\x80", {E, E, E}},
                             {"UTF-8", "\xF4\x8F\xBF\xBF", {U'\U0010FFFF'}},
                         }));

}  // namespace
