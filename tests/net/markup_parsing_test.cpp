// parse_html reads every page to its end or fails, never a part as the whole; no NUL byte cuts a
// page short or reaches a result; and a parse ends soon after its deadline whatever the page.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "net/http/web_request.h"
#include "net/markup/markup_tree.h"
#include "net/net_failure.h"
#include "tests/support/expect_failure.h"

namespace {

using namespace std::chrono_literals;
using net::failure_reason;
using testing::ElementsAre;

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// A name made of letters for each number, all different: a, b, ..., z, ba, bb, ...
std::string letters(std::size_t n) {
    std::string out;
    do {
        out.insert(out.begin(), static_cast<char>('a' + n % 26));
        n /= 26;
    } while (n > 0);
    return out;
}

// The page's own text up to size bytes: head, then piece(0), piece(1), ... while they fit.
template <typename Piece>
std::string filled(std::string head, Piece piece, std::size_t size) {
    for (std::size_t i = 0;; ++i) {
        const std::string next = piece(i);
        if (head.size() + next.size() > size) return head;
        head += next;
    }
}

std::string section(const std::string& name) {
    return "<section class=\"characterInfo\"><h1>" + name + "</h1><dd>x</dd></section>";
}

std::vector<std::string> section_names(const net::document& doc) {
    std::vector<std::string> names;
    for (const net::element s : net::find_all(net::root(doc), "section", "characterInfo"))
        names.push_back(net::text(net::find_first(s, "h1")));
    return names;
}

// The parse of page, or the reason it failed.
struct outcome {
    std::optional<net::document> doc;
    std::optional<failure_reason> failed;
};

outcome parse(std::string_view page, net::deadline until = net::no_deadline) {
    try {
        return {net::parse_html(page, until), std::nullopt};
    } catch (const net::failure& f) {
        return {std::nullopt, f.reason};
    }
}

TEST(MarkupParsing, PagesNestedPastLibxml2sOwnDepthLimitGiveEverySectionOrFail) {
    struct nesting {
        const char* what;
        std::size_t depth;
        bool closed;
        bool must_parse;  // otherwise failing as unreadable is allowed too
    };
    const nesting cases[] = {
        {"300 deep", 300, true, true},
        {"300 left open", 300, false, true},
        {"20,000 deep", 20'000, true, false},
        {"20,000 left open", 20'000, false, false},
    };
    for (const nesting& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string page = "<html><body>" + section("one") + repeated("<div>", c.depth) +
                                 section("two") + (c.closed ? repeated("</div>", c.depth) : "") +
                                 "<p id=after>end</p></body></html>";
        const outcome got = parse(page);
        if (got.doc) {
            EXPECT_THAT(section_names(*got.doc), ElementsAre("one", "two"));
            EXPECT_TRUE(net::find_first(net::root(*got.doc), "p"));
        } else {
            EXPECT_FALSE(c.must_parse);
            EXPECT_EQ(got.failed, failure_reason::unreadable_page);
        }
    }
}

// What libxml2 recovers from it goes on past; none of it may fail the parse, and the last p is
// read. A long comment,
// value and text cross the slices the parser reads, Korean characters among them.
TEST(MarkupParsing, RecoverableErrorsStillParseToTheEnd) {
    const std::string korean = repeated("한글 ", 3000);
    const std::string pages[] = {
        "<div></div></div></span><p id=m>x</p>",
        "<p><b><i>unclosed<table><td>cell<p id=m>x",
        "<x-y><foo:bar a=1>z</foo:bar></x-y><p id=m>",
        "&bogus; & &#; &#x; &#99999999; &#0; &#xD800; <p id=m>",
        "<html><body><html><body><head><p id=m>",
        "<br/></br><p/><!DOCTYPE html><?php x ?><![CDATA[x]]><p id=m>",
        "<p id=m id=2 title='a' title=\"b\" hidden>",
        "\xEF\xBB\xBF\x01\x02<p id=m>\x7F",
        "<p id=m>a<!-- never closed",
        "<p id=m title=\"never closed",
        "<p id=m><a b='",
        "<p id=m>a</p",
        "<!--" + korean + "--><p id=m title=\"" + korean + "\">" + korean + "</p>",
        "<script>" + korean + "</script><p id=m>",
    };
    for (const std::string& page : pages) {
        SCOPED_TRACE(page.substr(0, 60));
        const outcome got = parse(page);
        ASSERT_TRUE(got.doc);
        const std::vector<net::element> ps = net::find_all(net::root(*got.doc), "p");
        ASSERT_FALSE(ps.empty());
        EXPECT_EQ(net::attribute(ps.back(), "id"), "m");
    }
    const net::document doc = net::parse_html(pages[12]);
    const net::element p = net::find_first(net::root(doc), "p");
    EXPECT_EQ(net::text(p), korean);
    EXPECT_EQ(net::attribute(p, "title"), korean);
}

// Browsers drop a NUL from text and read it as U+FFFD in a tag, a comment or a script. libxml2
// would end the page at most of these, or turn the NUL into a space.
TEST(MarkupParsing, NulBytesAreDroppedFromTextAndReplacedElsewhere) {
    using namespace std::string_literals;
    struct nul_case {
        const char* what;
        std::string body;
        std::string text;   // of the element with id t
        std::string title;  // its title attribute, when it has one
    };
    const nul_case cases[] = {
        {"inside text", "<p id=t>전\0사</p>"s, "전사", ""},
        {"first in an element", "<p id=t>\0\0a</p>"s, "a", ""},
        {"between elements", "<p id=t>a</p>\0<p>"s, "a", ""},
        {"after a reference", "<p id=t>&amp;\0b\0</p>"s, "&b", ""},
        {"right after <", "<p id=t>a<\0b>c</p>"s, "a<b>c", ""},
        {"right after &", "<p id=t>&\0amp;</p>"s, "&amp;", ""},
        {"inside a reference", "<p id=t>&am\0p;</p>"s, "&amp;", ""},
        {"in a quoted value", "<p id=t title=\"a\0b\">x</p>"s, "x", "a\uFFFDb"},
        {"in an unquoted value", "<p id=t title=a\0b>x</p>"s, "x", "a\uFFFDb"},
        {"in a tag name", "<p id=t><b\0>x</b></p>"s, "x", ""},
        {"in an end tag", "<p id=t>x</p\0><b>y</b>"s, "x", ""},
        {"in a comment", "<p id=t>a<!-- \0 --\0> -->b</p>"s, "ab", ""},
        {"in a script", "<p id=t><script>a\0b</script></p>"s, "a\uFFFDb", ""},
    };
    for (const nul_case& c : cases) {
        SCOPED_TRACE(c.what);
        const outcome got = parse(c.body + "<p id=after>end</p>");
        ASSERT_TRUE(got.doc);
        const net::element top = net::root(*got.doc);
        const std::vector<net::element> ps = net::find_all(top, "p");
        ASSERT_GE(ps.size(), 2u);
        EXPECT_EQ(net::attribute(ps.front(), "id"), "t");
        EXPECT_EQ(net::text(ps.front()), c.text);
        if (!c.title.empty()) {
            EXPECT_EQ(net::attribute(ps.front(), "title"), c.title);
        }
        EXPECT_EQ(net::attribute(ps.back(), "id"), "after");
    }
}

TEST(MarkupParsing, ManyAttributesOnOneElementParseAndAbsurdlyManyFailSoon) {
    std::string ordinary = "<p id=t";
    for (std::size_t i = 0; i < 100; ++i) ordinary += " data-" + letters(i) + "=" + letters(i);
    const net::document doc = net::parse_html(ordinary + ">x</p>");
    EXPECT_EQ(net::attribute(net::find_first(net::root(doc), "p"), "data-dv"), "dv");  // the 100th

    // libxml2 compares each attribute with every earlier one: 200,000 would take hours.
    std::string absurd = "<p";
    for (std::size_t i = 0; i < 200'000; ++i) {
        absurd += ' ';
        absurd += letters(i);
    }
    absurd += ">x</p>" + section("after");
    const auto start = net::clock::now();
    const outcome got = parse(absurd, start + 2s);
    EXPECT_FALSE(got.doc);
    EXPECT_THAT(got.failed,
                testing::AnyOf(failure_reason::unreadable_page, failure_reason::timed_out));
    EXPECT_LT(net::clock::now() - start, 30s);
}

TEST(MarkupParsing, TheDeadlineEndsTheParseAsTimedOut) {
    if (const auto f = test::expect_failure<net::failure>(
            [] { net::parse_html("<p>x</p>", net::clock::now() - 1ms); })) {
        EXPECT_EQ(f->reason, failure_reason::timed_out);
    }
    EXPECT_TRUE(net::find_first(net::root(net::parse_html("<p>x</p>", net::no_deadline)), "p"));

    // Each end tag is compared with every open element: seconds of work without a deadline.
    const std::string slow = repeated("<div>", 500) + repeated("</a>", 2'000'000);
    const auto start = net::clock::now();
    const outcome got = parse(slow, start + 100ms);
    EXPECT_EQ(got.failed, failure_reason::timed_out);
    EXPECT_LT(net::clock::now() - start, 5s);
}

// Pages as large as the request layer takes, of the shapes that cost libxml2 most per byte: each
// parses or fails by the deadline, with no more than a slice's work after it.
TEST(MarkupParsing, PagesOfTheBodyLimitEndSoonAfterTheDeadline) {
    const std::size_t size = net::request_limits{}.max_body_bytes;
    struct shape {
        const char* what;
        std::string page;
    };
    const auto same = [](std::string piece) { return [piece](std::size_t) { return piece; }; };
    const shape shapes[] = {
        {"deep, then end tags that match nothing",
         filled(repeated("<div>", 500), same("</a>"), size)},
        {"elements of 120 attributes", filled(
                                           "",
                                           [](std::size_t) {
                                               std::string tag = "<p";
                                               for (std::size_t k = 0; k < 120; ++k)
                                                   tag += " " + letters(k);
                                               return tag + ">";
                                           },
                                           size)},
        {"repeated ids", filled("", same("<a id=x>"), size)},
        {"bad references", filled("<p>", same("&x"), size)},
        {"sections", filled(
                         "<html><body>", [](std::size_t i) { return section(letters(i)); }, size)},
    };
    for (const shape& s : shapes) {
        SCOPED_TRACE(s.what);
        const auto start = net::clock::now();
        const outcome got = parse(s.page, start + 2s);
        if (!got.doc) {
            EXPECT_THAT(got.failed,
                        testing::AnyOf(failure_reason::timed_out, failure_reason::unreadable_page));
        }
        EXPECT_LT(net::clock::now() - start, 2s + 8s);
    }
}

}  // namespace
