#include "net/text/code_points.h"

#include <gtest/gtest.h>

namespace {

namespace cp = net::code_points;

// Hangul syllables are three bytes each, U+1D11E (musical G clef) four.
const std::string hangul = "홍길동";
const std::string astral =
    "a\xF0\x9D\x84\x9E"
    "b";

TEST(CodePoints, CountsCharactersNotBytes) {
    EXPECT_EQ(cp::length(""), 0u);
    EXPECT_EQ(cp::length(hangul), 3u);
    EXPECT_EQ(cp::length(astral), 3u);
    EXPECT_EQ(cp::length("가 나"), 3u);
}

TEST(CodePoints, SlicesOnCharacterBoundaries) {
    struct row {
        std::string text;
        std::size_t begin, end;
        std::string expected;
    };
    const row rows[] = {
        {hangul, 0, 2, "홍길"},
        {hangul, 1, std::string::npos, "길동"},
        {hangul, 2, 99, "동"},  // end clamped
        {hangul, 3, 5, ""},     // begin at the end
        {hangul, 9, 12, ""},    // begin past the end
        {hangul, 2, 1, ""},     // end before begin
        {astral, 1, 2, "\xF0\x9D\x84\x9E"},
        {astral, 2, 3, "b"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text + " [" + std::to_string(r.begin) + "," + std::to_string(r.end) + ")");
        EXPECT_EQ(cp::slice(r.text, r.begin, r.end), r.expected);
    }
}

TEST(CodePoints, FindsPositionInCharacters) {
    EXPECT_EQ(cp::find(hangul, "동"), 2u);
    EXPECT_EQ(cp::find(astral, "b"), 2u);
    EXPECT_EQ(cp::find("가나가나", "가나"), 0u);
    EXPECT_EQ(cp::find(hangul, ""), 0u);
    EXPECT_EQ(cp::find(hangul, "x"), std::nullopt);
    EXPECT_EQ(cp::find("", "x"), std::nullopt);
}

TEST(CodePoints, MalformedBytesCountOneEachAndStayInBounds) {
    // A character cut off at the end, and a stray continuation byte.
    const std::string cut = "가\xEA\xB0";
    EXPECT_EQ(cp::length(cut), 3u);
    EXPECT_EQ(cp::slice(cut, 1), "\xEA\xB0");
    EXPECT_EQ(cp::length("\x80가"), 2u);
    EXPECT_EQ(cp::find("\x80가", "가"), 1u);
}

TEST(CodePoints, ReadsEachSequenceWithItsCodePoint) {
    struct row {
        std::string bytes;
        cp::sequence expected;
    };
    const row rows[] = {
        {"A", {1, true, U'A'}},
        {"\xC2\x80", {2, true, U'\u0080'}},
        {"\xDF\xBF", {2, true, U'\u07FF'}},
        {"\xE0\xA0\x80", {3, true, U'\u0800'}},
        {"\xED\x9F\xBF", {3, true, U'\uD7FF'}},
        {"\xEF\xBF\xBF", {3, true, U'\uFFFF'}},
        {"\xF0\x90\x80\x80", {4, true, U'\U00010000'}},
        {"\xF4\x8F\xBF\xBF", {4, true, U'\U0010FFFF'}},
        // Ill-formed: the maximal prefix that could still have begun a character.
        {"\xC1\xBF", {1, false, U'\uFFFD'}},          // overlong
        {"\xE0\x9F\x80", {1, false, U'\uFFFD'}},      // overlong
        {"\xED\xA0\x80", {1, false, U'\uFFFD'}},      // surrogate
        {"\xF4\x90\x80\x80", {1, false, U'\uFFFD'}},  // past U+10FFFF
        {"\xF0\x90\x80", {3, false, U'\uFFFD'}},      // cut off
        {"\xE2\x82"
         "A",
         {2, false, U'\uFFFD'}},
        {"\x80", {1, false, U'\uFFFD'}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.bytes);
        const cp::sequence at = cp::sequence_at(r.bytes, 0);
        EXPECT_EQ(at.length, r.expected.length);
        EXPECT_EQ(at.well_formed, r.expected.well_formed);
        EXPECT_EQ(static_cast<std::uint32_t>(at.code_point),
                  static_cast<std::uint32_t>(r.expected.code_point));
    }
}

}  // namespace
