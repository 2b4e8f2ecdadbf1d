#include "net/charset/private/meta_prescan.h"

#include <algorithm>
#include <string>
#include <vector>

#include "net/charset/encoding_labels.h"
#include "net/text/ascii.h"

namespace net {
namespace {

using namespace std::string_view_literals;

constexpr std::size_t npos = std::string_view::npos;

constexpr bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool is_utf16(std::string_view encoding) {
    return encoding == "UTF-16LE" || encoding == "UTF-16BE";
}

// What reading one attribute ("get an attribute") came to. Running out of bytes ends the whole
// prescan, wherever it happens.
enum class attribute_read { found, none, out_of_bytes };

struct attribute {
    std::string name, value;  // ASCII upper case read as lower case
};

attribute_read get_attribute(std::string_view s, std::size_t& pos, attribute& a) {
    a.name.clear();
    a.value.clear();
    while (pos < s.size() && (ascii::is_space(s[pos]) || s[pos] == '/')) ++pos;
    if (pos >= s.size()) return attribute_read::out_of_bytes;
    if (s[pos] == '>') return attribute_read::none;

    // The name runs to white space, '/', '>' or an '=' that is not its first byte.
    bool has_value = false;
    for (;; ++pos) {
        if (pos >= s.size()) return attribute_read::out_of_bytes;
        const char c = s[pos];
        if (c == '=' && !a.name.empty()) {
            ++pos;
            has_value = true;
            break;
        }
        if (ascii::is_space(c)) break;
        if (c == '/' || c == '>') return attribute_read::found;
        a.name += ascii::to_lower(c);
    }
    if (!has_value) {  // white space after the name: a value follows only after an '='
        while (pos < s.size() && ascii::is_space(s[pos])) ++pos;
        if (pos >= s.size()) return attribute_read::out_of_bytes;
        if (s[pos] != '=') return attribute_read::found;
        ++pos;
    }

    while (pos < s.size() && ascii::is_space(s[pos])) ++pos;
    if (pos >= s.size()) return attribute_read::out_of_bytes;
    const char first = s[pos];
    if (first == '"' || first == '\'') {
        // A quoted value runs to the same quote, whatever comes between (even '>').
        for (++pos; pos < s.size(); ++pos) {
            if (s[pos] == first) {
                ++pos;
                return attribute_read::found;
            }
            a.value += ascii::to_lower(s[pos]);
        }
        return attribute_read::out_of_bytes;
    }
    if (first == '>') return attribute_read::found;
    for (; pos < s.size(); ++pos) {
        const char c = s[pos];
        if (ascii::is_space(c) || c == '>') return attribute_read::found;
        a.value += ascii::to_lower(c);
    }
    return attribute_read::out_of_bytes;
}

// What one <meta> came to: an encoding, nothing (the scan goes on after it), or the end of the
// bytes before the tag ended.
struct meta_outcome {
    bool out_of_bytes = false;
    std::optional<std::string_view> encoding;
};

// Reads the attributes of the <meta> whose name ends at pos, up to its '>'. The tag declares an
// encoding with a charset attribute, or with a content attribute that names one and an
// http-equiv="content-type" beside it; a charset attribute wins over content wherever it stands.
meta_outcome read_meta(std::string_view s, std::size_t& pos) {
    std::vector<std::string> seen;
    bool got_pragma = false;
    std::optional<bool> need_pragma;
    bool charset_set = false;                 // charset is not null
    std::optional<std::string_view> charset;  // when set: the encoding, or nothing for failure
    attribute a;
    for (;;) {
        const attribute_read read = get_attribute(s, pos, a);
        if (read == attribute_read::out_of_bytes) return {true, std::nullopt};
        if (read == attribute_read::none) break;
        // Only the first of a name counts.
        if (std::find(seen.begin(), seen.end(), a.name) != seen.end()) continue;
        seen.push_back(a.name);
        if (a.name == "http-equiv") {
            if (a.value == "content-type") got_pragma = true;
        } else if (a.name == "content") {
            const std::optional<std::string_view> named = encoding_of_meta_content(a.value);
            if (named && !charset_set) {
                charset_set = true;
                charset = named;
                need_pragma = true;
            }
        } else if (a.name == "charset") {
            charset_set = true;
            charset = encoding_for_label(a.value);
            need_pragma = false;
        }
    }
    if (!need_pragma || (*need_pragma && !got_pragma) || !charset) return {};
    if (is_utf16(*charset)) return {false, "UTF-8"};
    if (*charset == "x-user-defined") return {false, "windows-1252"};
    return {false, charset};
}

// '<meta' in any case, then white space or '/'.
bool starts_meta(std::string_view s) {
    if (s.size() < 6 || s[0] != '<') return false;
    for (std::size_t i = 0; i < 4; ++i) {
        if (ascii::to_lower(s[1 + i]) != "meta"[i]) return false;
    }
    return ascii::is_space(s[5]) || s[5] == '/';
}

// An <?xml ... encoding="..."?> at the very start ("get an XML encoding"), for bytes in which no
// <meta> declared one.
std::optional<std::string_view> xml_declaration_encoding(std::string_view s) {
    constexpr auto is_space_or_control = [](char c) {
        return static_cast<unsigned char>(c) <= 0x20;
    };
    if (!s.starts_with("<?xml")) return std::nullopt;
    const std::size_t end = s.find('>');
    if (end == npos) return std::nullopt;
    std::size_t pos = s.find("encoding");
    if (pos >= end) return std::nullopt;  // also when there is none
    pos += 8;
    while (pos < s.size() && is_space_or_control(s[pos])) ++pos;
    if (pos >= s.size() || s[pos] != '=') return std::nullopt;
    ++pos;
    while (pos < s.size() && is_space_or_control(s[pos])) ++pos;
    if (pos >= s.size() || (s[pos] != '"' && s[pos] != '\'')) return std::nullopt;
    const char quote = s[pos++];
    // The closing quote may lie past the '>'.
    const std::size_t close = s.find(quote, pos);
    if (close == npos) return std::nullopt;
    const std::string_view label = s.substr(pos, close - pos);
    if (std::any_of(label.begin(), label.end(), is_space_or_control)) return std::nullopt;
    const std::optional<std::string_view> encoding = encoding_for_label(label);
    if (encoding && is_utf16(*encoding)) return "UTF-8";
    return encoding;
}

}  // namespace

std::optional<std::string_view> encoding_of_meta_content(std::string_view content) {
    constexpr std::string_view word = "charset";
    const auto same_letter = [](char a, char b) { return ascii::to_lower(a) == b; };
    std::size_t pos = 0;
    for (;;) {
        const auto at = std::search(content.begin() + pos, content.end(), word.begin(), word.end(),
                                    same_letter);
        if (at == content.end()) return std::nullopt;
        pos = static_cast<std::size_t>(at - content.begin()) + word.size();
        while (pos < content.size() && ascii::is_space(content[pos])) ++pos;
        if (pos < content.size() && content[pos] == '=') break;
        // Not "charset=": look again from the byte that is not the '='.
    }
    ++pos;
    while (pos < content.size() && ascii::is_space(content[pos])) ++pos;
    if (pos >= content.size()) return std::nullopt;
    const char first = content[pos];
    if (first == '"' || first == '\'') {
        const std::size_t close = content.find(first, pos + 1);
        if (close == npos) return std::nullopt;  // an unmatched quote names nothing
        return encoding_for_label(content.substr(pos + 1, close - pos - 1));
    }
    const std::size_t end = std::min(content.find_first_of("\t\n\f\r ;", pos), content.size());
    return encoding_for_label(content.substr(pos, end - pos));
}

std::optional<std::string_view> prescan_encoding(std::string_view bytes) {
    const std::string_view s = bytes.substr(0, prescan_limit);
    // '<?x' in UTF-16 without a byte-order mark.
    if (s.starts_with("<\0?\0x\0"sv)) return "UTF-16LE";
    if (s.starts_with("\0<\0?\0x"sv)) return "UTF-16BE";

    // Each branch leaves pos on the last byte it read; running out of bytes ends the scan.
    for (std::size_t pos = 0; pos < s.size(); ++pos) {
        const std::string_view rest = s.substr(pos);
        if (rest.starts_with("<!--")) {
            // Ends at the first "-->" whose dashes may be those of "<!--" itself, as in "<!-->".
            const std::size_t close = s.find("-->", pos + 2);
            if (close == npos) break;
            pos = close + 2;
        } else if (starts_meta(rest)) {
            pos += 5;
            const meta_outcome meta = read_meta(s, pos);
            if (meta.out_of_bytes) break;
            if (meta.encoding) return meta.encoding;
        } else if (rest.size() >= 2 && rest[0] == '<' &&
                   (is_letter(rest[1]) ||
                    (rest[1] == '/' && rest.size() >= 3 && is_letter(rest[2])))) {
            // Any other tag: its attributes are read only so that a '<meta' inside a quoted
            // value is not taken for a tag.
            pos = s.find_first_of("\t\n\f\r >", pos + 1);
            if (pos == npos) break;
            attribute a;
            attribute_read read;
            while ((read = get_attribute(s, pos, a)) == attribute_read::found) {
            }
            if (read == attribute_read::out_of_bytes) break;
        } else if (rest.starts_with("<!") || rest.starts_with("</") || rest.starts_with("<?")) {
            pos = s.find('>', pos + 1);
            if (pos == npos) break;
        }
    }
    return xml_declaration_encoding(s);
}

}  // namespace net
