#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/deadline.h"

struct _xmlDoc;
struct _xmlNode;

namespace net {

// A parsed HTML document; owns its libxml2 tree. Elements found in it live as long as it does.
struct document {
    std::unique_ptr<_xmlDoc, void (*)(_xmlDoc*)> doc{nullptr, nullptr};
};

// A handle to one element of a document, or to nothing (what find_first gives when nothing
// matches). Asking a query of the nothing handle fails the lookup.
struct element {
    _xmlNode* node = nullptr;
    explicit operator bool() const { return node != nullptr; }
};

// Parses UTF-8 text leniently as HTML: no error output, no network, the document's own encoding
// declarations ignored (the text is already decoded), white-space-only text kept. Errors that
// the parser recovers from (unclosed and stray tags, unknown elements, bad references) give the
// tree it builds. The page is read to its end, or the parse throws net::failure:
// - NUL bytes are dropped from text and are U+FFFD in tags, comments, script and style (see
//   without_nul_bytes): none ends the page early or reaches a query's result;
// - an element with more than 128 attributes, elements nested more than 512 deep, and a parse
//   that ends before the end of the text for any other reason fail as unreadable_page;
// - the clock is read before the parse and before each slice of about 4 kB that the parser
//   takes in; once until has passed the parse fails as timed_out. The bounds above keep the
//   parser's work on one slice to milliseconds whatever the page's shape, so the parse ends
//   soon after until.
document parse_html(std::string_view utf8, deadline until = no_deadline);

// The document's root element, from which the queries search its descendants.
element root(const document& doc);

// First descendant of scope, in document order, named name (lower case) and, if cls is not empty,
// with cls among the white-space-separated names of its class attribute. Nothing when none.
element find_first(element scope, std::string_view name, std::string_view cls = {});

// Every such descendant, in document order.
std::vector<element> find_all(element scope, std::string_view name, std::string_view cls = {});

// The element at 0-based index of a list; fails past the end.
element at(const std::vector<element>& list, std::size_t index);

// The text nodes and CDATA sections among its descendants, joined, untrimmed.
std::string text(element e);

// The value of the attribute named name (lower case), entities decoded; fails when it has none.
std::string attribute(element e, std::string_view name);

}  // namespace net
