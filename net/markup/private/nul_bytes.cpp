#include "net/markup/private/nul_bytes.h"

#include <libxml/xmlversion.h>

#include "net/text/ascii.h"

// The places below are where libxml2 2.9.14's HTML tokenizer splits a page.
static_assert(LIBXML_VERSION == 20914,
              "libxml2 other than 2.9.14: build and run net_libxml2_assumptions_test against it, "
              "and re-check nul_bytes.cpp and markup_parsing.cpp before widening this check");

namespace net {
namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD

constexpr bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The characters of a tag or attribute name as libxml2's HTML parser reads them: the first one
// and the ones after it.
constexpr bool starts_name(char c) { return is_letter(c) || c == '_' || c == ':' || c == '.'; }
constexpr bool continues_name(char c) { return starts_name(c) || is_digit(c) || c == '-'; }

// Where a byte stands, split as libxml2's HTML parser splits the page. In a start tag the
// places are those of its attribute loop.
enum class place {
    text,
    tag_name,
    before_attribute,  // blanks between attributes
    attribute_name,
    after_attribute_name,
    before_value,  // after '='
    quoted_value,
    unquoted_value,
    bogus_attribute,  // what the parser skips up to the next blank or '>'
    end_tag,
    comment,
    raw_text,  // the contents of script and style, up to their end tag
};

struct reader {
    place at = place::text;
    bool reference = false;  // text: after '&', in what may still be a character reference
    char quote = 0;          // quoted_value: the quote that ends it
    char previous = 0;       // in a start tag: the byte before, for "/>"
    std::string tag_name;    // in a start tag: its name in lower case
    std::string raw_end;     // raw_text: "</script" or "</style"
    int dashes = 0;          // comment: '-' just before, up to two
    bool bang = false;       // comment: "--!" just before
};

bool starts_with_folded(std::string_view rest, std::string_view lower) {
    if (rest.size() < lower.size()) return false;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        if (ascii::to_lower(rest[i]) != lower[i]) return false;
    }
    return true;
}

// The place that a '<' in text opens, from the bytes after it; "<!--" is taken whole.
place after_open(reader& r, std::string_view after, std::size_t& skip) {
    if (!after.empty() && is_letter(after[0])) {
        r.tag_name.clear();
        return place::tag_name;
    }
    if (after.size() > 1 && after[0] == '/' && starts_name(after[1])) return place::end_tag;
    if (after.substr(0, 3) == "!--") {
        skip = 3;
        r.dashes = 0;
        r.bang = false;
        return place::comment;
    }
    return place::text;
}

// The place after a start tag's '>': text, or the raw text of script and style unless the tag
// closed itself.
place after_start_tag(reader& r) {
    const bool closed = r.previous == '/' && r.at != place::unquoted_value;
    if (!closed && (r.tag_name == "script" || r.tag_name == "style")) {
        r.raw_end = "</" + r.tag_name;
        return place::raw_text;
    }
    return place::text;
}

// Where the start tag's attribute loop goes on a byte that does not continue what it was in.
place next_attribute(reader& r, char c) {
    if (c == '>') return after_start_tag(r);
    if (ascii::is_space(c)) return place::before_attribute;
    if (c == '/') return place::before_attribute;  // "/>" ends the tag, a lone '/' is skipped
    return starts_name(c) ? place::attribute_name : place::bogus_attribute;
}

// Moves the reader past the byte at html[i], which is c (a NUL stands there as U+FFFD's first
// byte, which is nothing special anywhere). skip is set to the bytes after it taken with it.
void step(reader& r, std::string_view html, std::size_t i, char c, std::size_t& skip) {
    switch (r.at) {
        case place::text:
            r.reference = c == '&' || (r.reference && (is_letter(c) || is_digit(c) || c == '#'));
            if (c == '<') r.at = after_open(r, html.substr(i + 1), skip);
            return;
        case place::tag_name:
            if (continues_name(c)) {
                r.tag_name += ascii::to_lower(c);
            } else {
                r.at = next_attribute(r, c);
            }
            break;
        case place::before_attribute:
            r.at = next_attribute(r, c);
            break;
        case place::bogus_attribute:
            if (ascii::is_space(c) || c == '>') r.at = next_attribute(r, c);
            break;
        case place::attribute_name:
        case place::after_attribute_name:
            if (c == '=') {
                r.at = place::before_value;
            } else if (ascii::is_space(c)) {
                r.at = place::after_attribute_name;
            } else if (r.at == place::after_attribute_name || !continues_name(c)) {
                r.at = next_attribute(r, c);
            }
            break;
        case place::before_value:
            if (c == '"' || c == '\'') {
                r.quote = c;
                r.at = place::quoted_value;
            } else if (c == '>') {
                r.at = after_start_tag(r);
            } else if (!ascii::is_space(c)) {
                r.at = place::unquoted_value;
            }
            break;
        case place::quoted_value:
            if (c == r.quote) r.at = place::before_attribute;
            break;
        case place::unquoted_value:
            if (ascii::is_space(c) || c == '>') r.at = next_attribute(r, c);
            break;
        case place::end_tag:
            if (c == '>') r.at = place::text;
            return;
        case place::comment:
            if (c == '>' && (r.dashes == 2 || r.bang)) r.at = place::text;
            r.bang = r.dashes == 2 && c == '!';
            r.dashes = c == '-' ? (r.dashes < 2 ? r.dashes + 1 : 2) : 0;
            return;
        case place::raw_text:
            if (c == '<' && starts_with_folded(html.substr(i), r.raw_end)) r.at = place::end_tag;
            return;
    }
    r.previous = c;
}

// Whether dropping a NUL in text here would join what stands before it with what follows into
// markup that the page does not hold: a tag, a comment, an end tag or a longer character
// reference.
bool dropping_joins(const reader& r, std::string_view out) {
    return r.reference || out.ends_with('<') || out.ends_with('&') || out.ends_with("</") ||
           out.ends_with("<!") || out.ends_with("<!-");
}

}  // namespace

std::string without_nul_bytes(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    reader r;
    for (std::size_t i = 0; i < html.size(); ++i) {
        char c = html[i];
        if (c == '\0' && r.at == place::text) {
            // An empty comment ends what the NUL interrupts, as the NUL does for a browser,
            // and adds no text.
            if (dropping_joins(r, out)) out += "<!---->";
            r.reference = false;
            continue;
        }
        if (c == '\0') {
            out += replacement;
            c = replacement[0];
        } else {
            out += c;
        }
        std::size_t skip = 0;
        step(r, html, i, c, skip);
        out += html.substr(i + 1, skip);
        i += skip;
    }
    return out;
}

}  // namespace net
