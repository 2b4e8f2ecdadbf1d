#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
// declarations ignored (the text is already decoded), white-space-only text kept.
document parse_html(std::string_view utf8);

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
