/*
 * Checks how a Content-Type header becomes an encoding. The header value is split at commas
 * outside quotes, each piece is parsed as a MIME type, and the pieces are merged into one type
 * whose charset is then looked up as an encoding label. The tests follow those stages in order, so
 * when several fail together, the earliest is the place to start. A piece that does not parse
 * gives nullopt, while a bad parameter is dropped and the type kept.
 */
#include "net/charset/private/mime_type.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using parameters = std::vector<std::pair<std::string, std::string>>;

// A comparable copy of what matters in a net::mime_type. Parameters are compared as a list, so
// their order counts as well as their content.
struct parsed {
    std::string essence;
    parameters params;
    bool operator==(const parsed&) const = default;
};

// Carries nullopt through, so that "did not parse" can be an expected value in the tables.
std::optional<parsed> as_parsed(const std::optional<net::mime_type>& m) {
    if (!m) return std::nullopt;
    return parsed{m->essence(), m->parameters};
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of parsed.
// The brackets make spaces and empty values visible in a failure message, as in
// text/html;charset=[ gbk].
void PrintTo(const parsed& p, std::ostream* os) {
    *os << p.essence;
    for (const auto& [name, value] : p.params) *os << ";" << name << "=[" << value << "]";
}

TEST(MimeType, ParsesAsBrowsersParseOneType) {
    struct row {
        std::string text;
        std::optional<parsed> expected;
    };
    // Type and parameter names are lowered, while values keep their case. White space around the
    // whole text is trimmed first, which is why " gbk " loses only its last space; a form feed is
    // not trimmed and spoils the subtype. An empty value is dropped when unquoted but kept when
    // quoted. A backslash in quotes yields the byte after it, so euc\-kr reads as euc-kr, and one
    // at the very end stays itself. The byte 7F invalidates a value, while E9 is allowed.
    const row rows[] = {
        {"text/html", parsed{"text/html", {}}},
        {" \tTEXT/Html \r\n", parsed{"text/html", {}}},
        {"text/html;charset=EUC-KR", parsed{"text/html", {{"charset", "EUC-KR"}}}},
        {"text/html ; Charset=gbk;a=b", parsed{"text/html", {{"charset", "gbk"}, {"a", "b"}}}},
        {"text/html;;charset=gbk", parsed{"text/html", {{"charset", "gbk"}}}},
        {"text/html;x;charset=gbk", parsed{"text/html", {{"charset", "gbk"}}}},
        // Quoted values: quotes and escapes undone, what follows the closing quote dropped, an
        // unclosed quote read to the end.
        {"text/html;charset=\"shift_jis\"iso-2022-jp",
         parsed{"text/html", {{"charset", "shift_jis"}}}},
        {"text/html;charset=\"euc\\-kr\"", parsed{"text/html", {{"charset", "euc-kr"}}}},
        {"text/html;charset=\"a\\\"b\\\\\"", parsed{"text/html", {{"charset", "a\"b\\"}}}},
        {"text/html;charset=\"euc-kr", parsed{"text/html", {{"charset", "euc-kr"}}}},
        {"text/html;charset=\"euc-kr\\", parsed{"text/html", {{"charset", "euc-kr\\"}}}},
        {"text/html;charset=\";charset=gbk\"", parsed{"text/html", {{"charset", ";charset=gbk"}}}},
        {"text/html;charset=\"\"", parsed{"text/html", {{"charset", ""}}}},
        // Single quotes are no quotes.
        {"text/html;charset='euc-kr'", parsed{"text/html", {{"charset", "'euc-kr'"}}}},
        // The first of a name counts, even when a later one is better.
        {"text/html;charset=x-bad;charset=gbk", parsed{"text/html", {{"charset", "x-bad"}}}},
        {"text/html;CHARSET=gbk;charset=big5", parsed{"text/html", {{"charset", "gbk"}}}},
        // White space: before a name it goes, after '=' it stays, before '=' it spoils the name.
        {"text/html;  charset= gbk ", parsed{"text/html", {{"charset", " gbk"}}}},
        {"text/html;charset =gbk", parsed{"text/html", {}}},
        {"text/html;charset=", parsed{"text/html", {}}},
        {"text/html;charset", parsed{"text/html", {}}},
        {"text/html;ch@rset=gbk", parsed{"text/html", {}}},
        {"text/html;charset=gb\x7Fk", parsed{"text/html", {}}},
        {"text/html;charset=\xE9", parsed{"text/html", {{"charset", "\xE9"}}}},
        // Not a MIME type at all.
        {"", std::nullopt},
        {"; charset=euc-kr", std::nullopt},
        {"text", std::nullopt},
        {"text/", std::nullopt},
        {"/html", std::nullopt},
        {"text/;charset=gbk", std::nullopt},
        {"te xt/html", std::nullopt},
        {"text/ht ml", std::nullopt},
        {"text/html\f", std::nullopt},
        {"\"text/html\"", std::nullopt},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(as_parsed(net::parse_mime_type(r.text)), r.expected);
    }
}

TEST(MimeType, SplitsAHeaderValueOnCommasOutsideQuotes) {
    struct row {
        std::string value;
        std::vector<std::string> expected;
    };
    // Empty pieces are kept, so "nosniff," gives two and an empty value gives one. Each piece is
    // trimmed, but its quotes and backslashes stay for the later parse to undo. In the last row
    // the backslash is inside quotes and escapes the quote after it, so the first comma is still
    // quoted and only the second splits.
    const row rows[] = {
        {"nosniff,", {"nosniff", ""}},
        {"", {""}},
        {"text/html;\", x/x", {"text/html;\", x/x"}},
        {"x/x;test=\"hi\",y/y", {"x/x;test=\"hi\"", "y/y"}},
        {"x / x,,,1", {"x / x", "", "", "1"}},
        {"\"1,2\", 3", {"\"1,2\"", "3"}},
        // Outside quotes a backslash is a plain byte, and the quote after it opens a quoted string.
        {" \ta\\\",b \t", {"a\\\",b"}},
        {"\"a\\\",b\",c", {"\"a\\\",b\"", "c"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(net::split_header_value(r.value), r.expected);
    }
}

// Fetch's examples of a header that names several types, given as the one string libcurl gives.
TEST(MimeType, ExtractsTheTypeAndCharsetOfAHeaderAsBrowsersDo) {
    struct row {
        std::string content_type;
        std::optional<parsed> expected;
    };
    const row rows[] = {
        {"text/plain;charset=gbk, text/html", parsed{"text/html", {}}},
        {"text/html;charset=gbk;a=b, text/html;x=y",
         parsed{"text/html", {{"x", "y"}, {"charset", "gbk"}}}},
        {"text/html;charset=gbk, x/x, text/html;x=y", parsed{"text/html", {{"x", "y"}}}},
        {"text/html, cannot-parse", parsed{"text/html", {}}},
        {"text/html, */*", parsed{"text/html", {}}},
        {"text/html;charset=gbk, */*", parsed{"text/html", {{"charset", "gbk"}}}},
        {"text/html, ", parsed{"text/html", {}}},
        {"text/html;charset=gbk, text/html;charset=big5",
         parsed{"text/html", {{"charset", "big5"}}}},
        {"text/html;charset=gbk, TEXT/HTML", parsed{"text/html", {{"charset", "gbk"}}}},
        {"text/html;charset=\"gbk, big5\"", parsed{"text/html", {{"charset", "gbk, big5"}}}},
        {"*/*", std::nullopt},
        {"", std::nullopt},
        {", ,", std::nullopt},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.content_type);
        EXPECT_EQ(as_parsed(net::extract_mime_type(r.content_type)), r.expected);
    }
}

TEST(MimeType, TakesTheEncodingOfAKnownCharsetOnly) {
    struct row {
        std::string content_type;
        std::optional<std::string_view> encoding;
    };
    // The parsed value is trimmed again when looked up as a label, so " euc-kr" is known although
    // the parser kept its space. Single quotes stay part of the value and make it unknown. Because
    // only the first charset parameter counts, x-bad hides the euc-kr after it, and a quoted
    // "euc-kr, gbk" is one unknown label, not two. The label iso-2022-kr is known and gives
    // "replacement", which callers must tell apart from nullopt.
    const row rows[] = {
        {"text/html; charset=euc-kr", "EUC-KR"},
        {"text/html; charset=\" ks_c_5601-1987\t\"", "EUC-KR"},
        {"text/html; charset= euc-kr", "EUC-KR"},
        {"text/html; charset=\"euc\\-kr\"", "EUC-KR"},
        {"text/plain; charset=iso-2022-kr", "replacement"},
        {"text/html; charset='euc-kr'", std::nullopt},
        {"text/html; charset =euc-kr", std::nullopt},
        {"; charset=euc-kr", std::nullopt},
        {"text/html; charset=\";charset=euc-kr\"", std::nullopt},
        {"text/html; charset=x-bad; charset=euc-kr", std::nullopt},
        {"text/html; charset=\"euc-kr, gbk\"", std::nullopt},
        {"text/html", std::nullopt},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.content_type);
        EXPECT_EQ(net::encoding_of_content_type(r.content_type), r.encoding);
    }
}

}  // namespace
