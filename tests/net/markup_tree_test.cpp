/*
 * Checks the queries that read a parsed page: finding elements by tag name and class, joining
 * text, and reading attributes. The tests parse a small page, take its root and search down from
 * there, keeping the document in a local for as long as they use its elements. A search that
 * matches nothing gives an element that tests false, and any query on that element throws
 * net::failure. Callers can therefore chain queries without checking each step, and a page of the
 * wrong shape surfaces as one kind of failure.
 */
#include "net/markup/markup_tree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "net/net_failure.h"
#include "tests/support/expect_failure.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Reduces a result list to its id values so that matches and their order compare in one step. Each
// element passed in must have an id, since attribute() fails on a missing one.
std::vector<std::string> ids(const std::vector<net::element>& list) {
    std::vector<std::string> out;
    for (const net::element& e : list) out.push_back(net::attribute(e, "id"));
    return out;
}

TEST(MarkupTree, FindsDescendantsInDocumentOrder) {
    const net::document doc = net::parse_html(
        "<html><body><div id=1><div id=2><div id=3></div></div><div id=4></div></div>"
        "<DIV ID=5></DIV></body></html>");
    // The last div is written in capitals with a capital ID, yet lower-case names find both.
    const net::element top = net::root(doc);
    EXPECT_THAT(ids(net::find_all(top, "div")), ElementsAre("1", "2", "3", "4", "5"));
    EXPECT_EQ(net::attribute(net::find_first(top, "div"), "id"), "1");

    // Descendants only: the element searched is not among its own results.
    const net::element two = net::find_first(top, "div");
    // The element held here is the first div, id 1. Its descendants are 2, 3 and 4; 5 is its
    // sibling and must not appear.
    EXPECT_THAT(ids(net::find_all(two, "div")), ElementsAre("2", "3", "4"));
    EXPECT_EQ(net::attribute(net::find_first(net::at(net::find_all(two, "div"), 0), "div"), "id"),
              "3");
    // Index 2 is the div with id 3, which has no children, so the search gives an element that
    // tests false instead of throwing.
    EXPECT_FALSE(net::find_first(net::at(net::find_all(top, "div"), 2), "div"));
    EXPECT_FALSE(net::find_first(top, "span"));
}

TEST(MarkupTree, MatchesAClassAmongTheClassNames) {
    const net::document doc = net::parse_html(
        "<span id=a class=\"x  y\tz\"></span><span id=b class=xy></span>"
        "<span id=c class=X></span><span id=d></span><p id=e class=x></p>");
    struct row {
        std::string cls;
        std::vector<std::string> expected;
    };
    // The class attribute splits at any run of white space, so "x  y\tz" holds x, y and z. Names
    // compare whole and by case: x matches neither xy nor X, and "x y" is no single name. An empty
    // class filters nothing, so even the span without a class is found.
    const row rows[] = {
        {"x", {"a"}},
        {"y", {"a"}},
        {"z", {"a"}},
        {"xy", {"b"}},
        {"X", {"c"}},
        {"x y", {}},
        {"", {"a", "b", "c", "d"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE("class '" + r.cls + "'");
        EXPECT_EQ(ids(net::find_all(net::root(doc), "span", r.cls)), r.expected);
    }
}

TEST(MarkupTree, TextJoinsTextAndCdataButNotComments) {
    const net::document doc = net::parse_html(
        "<table><tr><td id=t>a<!-- note --><b>b<i>c</i></b><script>x<y</script>&lt;&#xD55C;"
        "&nbsp;</td><td id=blank> \n\t</td></tr></table>");
    const auto cells = net::find_all(net::root(doc), "td");
    // The comment adds nothing, the script's x<y stays as written, and the references become <, 한
    // and U+00A0.
    EXPECT_EQ(net::text(net::at(cells, 0)), "abcx<y<한\u00A0");
    EXPECT_EQ(net::text(net::at(cells, 1)), " \n\t");  // white space only, kept
}

TEST(MarkupTree, AttributeValuesHaveEntitiesDecoded) {
    const net::document doc = net::parse_html(
        "<A HREF=\"?a=1&amp;b=&#54620;&lt;\" title='&quot;x&quot;' OnClick=go() hidden>k</A>");
    const net::element a = net::find_first(net::root(doc), "a");
    EXPECT_EQ(net::attribute(a, "href"), "?a=1&b=한<");
    EXPECT_EQ(net::attribute(a, "title"), "\"x\"");
    EXPECT_EQ(net::attribute(a, "onclick"), "go()");
    // An attribute written without a value reads as empty, unlike an absent one, which fails.
    EXPECT_EQ(net::attribute(a, "hidden"), "");
}

// The text given to the parser is decoded already; a declaration inside must not decode it again.
TEST(MarkupTree, IgnoresTheDocumentsOwnEncodingDeclarations) {
    const std::string heads[] = {
        "<meta charset=\"euc-kr\">",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=euc-kr\">",
        "<?xml version=\"1.0\" encoding=\"euc-kr\"?>",
        "<meta charset=\"iso-8859-1\">",
    };
    for (const std::string& head : heads) {
        SCOPED_TRACE(head);
        // Obeying a declaration would garble the text: read as iso-8859-1, the two UTF-8 bytes of
        // é become two characters.
        const net::document doc =
            net::parse_html("<html><head>" + head + "</head><body><p>한글 é</p></body></html>");
        EXPECT_EQ(net::text(net::find_first(net::root(doc), "p")), "한글 é");
    }
}

TEST(MarkupTree, EmptyInputIsAnEmptyDocument) {
    for (const std::string input : {"", "   ", "\n"}) {
        // Even with no markup there is a root to search, so callers need no special case for an
        // empty page.
        const net::document doc = net::parse_html(input);
        EXPECT_THAT(net::find_all(net::root(doc), "p"), IsEmpty());
        EXPECT_FALSE(net::find_first(net::root(doc), "p"));
    }
}

TEST(MarkupTree, QueriesOnWhatIsMissingFailAsAnUnreadablePage) {
    const net::document doc = net::parse_html("<p id=1>x</p>");
    const net::element p = net::find_first(net::root(doc), "p");
    const net::element none = net::find_first(net::root(doc), "table");
    const std::vector<net::element> one = {p};
    const std::pair<const char*, std::function<void()>> queries[] = {
        {"text of nothing", [&] { net::text(none); }},
        {"attribute of nothing", [&] { net::attribute(none, "id"); }},
        {"find_first in nothing", [&] { net::find_first(none, "td"); }},
        {"find_all in nothing", [&] { net::find_all(none, "td"); }},
        {"missing attribute", [&] { net::attribute(p, "class"); }},
        {"past the end", [&] { net::at(one, 1); }},
        {"empty list", [&] { net::at({}, 0); }},
    };
    for (const auto& [what, query] : queries) {
        SCOPED_TRACE(what);
        // The guard keeps a query that did not throw from being dereferenced here.
        if (const auto f = test::expect_failure<net::failure>(query)) {
            EXPECT_EQ(f->reason, net::failure_reason::unreadable_page);
        }
    }
}

}  // namespace
