#include "net/markup/markup_tree.h"

#include <libxml/tree.h>

#include <new>

#include "net/net_failure.h"
#include "net/text/ascii.h"

namespace net {
namespace {

[[noreturn]] void unreadable(const std::string& what) {
    throw failure(failure_reason::unreadable_page, what);
}

_xmlNode* require(element e, std::string_view query) {
    if (!e) unreadable(std::string(query) + " on an element that was not found");
    return e.node;
}

// The HTML parser gives every element and attribute name in lower case, so a name asked for in
// lower case is compared as it is.
bool same_name(const xmlChar* node_name, std::string_view name) {
    return node_name && std::string_view(reinterpret_cast<const char*>(node_name)) == name;
}

bool has_class(xmlNode* node, std::string_view cls) {
    xmlChar* value = xmlGetProp(node, BAD_CAST "class");
    if (!value) return false;
    const std::string_view list(reinterpret_cast<const char*>(value));
    bool found = false;
    for (std::size_t pos = 0; pos < list.size() && !found;) {
        while (pos < list.size() && ascii::is_space(list[pos])) ++pos;
        std::size_t end = pos;
        while (end < list.size() && !ascii::is_space(list[end])) ++end;
        found = end > pos && list.substr(pos, end - pos) == cls;
        pos = end;
    }
    xmlFree(value);
    return found;
}

bool matches(xmlNode* node, std::string_view name, std::string_view cls) {
    return node->type == XML_ELEMENT_NODE && same_name(node->name, name) &&
           (cls.empty() || has_class(node, cls));
}

// The next node after node in depth-first pre-order within scope, or null past its last
// descendant. Only elements are entered: entity references share their children elsewhere.
xmlNode* next_in(xmlNode* scope, xmlNode* node) {
    if (node->children && (node == scope || node->type == XML_ELEMENT_NODE)) {
        return node->children;
    }
    while (node != scope) {
        if (node->next) return node->next;
        node = node->parent;
    }
    return nullptr;
}

// Calls visit on every descendant of scope in document order until it returns false.
template <typename Visit>
void each_descendant(xmlNode* scope, Visit visit) {
    for (xmlNode* n = next_in(scope, scope); n; n = next_in(scope, n)) {
        if (!visit(n)) return;
    }
}

}  // namespace

element root(const document& doc) {
    // The document node itself, so that the queries reach every element, the root one included.
    return element{reinterpret_cast<xmlNode*>(doc.doc.get())};
}

element find_first(element scope, std::string_view name, std::string_view cls) {
    element found;
    each_descendant(require(scope, "find_first"), [&](xmlNode* n) {
        if (matches(n, name, cls)) found.node = n;
        return !found;
    });
    return found;
}

std::vector<element> find_all(element scope, std::string_view name, std::string_view cls) {
    std::vector<element> found;
    each_descendant(require(scope, "find_all"), [&](xmlNode* n) {
        if (matches(n, name, cls)) found.push_back(element{n});
        return true;
    });
    return found;
}

element at(const std::vector<element>& list, std::size_t index) {
    if (index >= list.size()) {
        unreadable("index " + std::to_string(index) + " past the end of a list of " +
                   std::to_string(list.size()) + " elements");
    }
    return list[index];
}

std::string text(element e) {
    // libxml2 joins the text and CDATA nodes among the descendants in document order; comments and
    // processing instructions are not text.
    xmlChar* content = xmlNodeGetContent(require(e, "text"));
    if (!content) throw std::bad_alloc();
    std::string out(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return out;
}

std::string attribute(element e, std::string_view name) {
    xmlNode* node = require(e, "attribute");
    const std::string key(name);
    xmlChar* value =
        node->type == XML_ELEMENT_NODE ? xmlGetProp(node, BAD_CAST key.c_str()) : nullptr;
    if (!value) {
        const char* element_name = node->name ? reinterpret_cast<const char*>(node->name) : "?";
        unreadable("attribute '" + key + "' missing on <" + element_name + ">");
    }
    std::string out(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return out;
}

}  // namespace net
