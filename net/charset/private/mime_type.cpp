#include "net/charset/private/mime_type.h"

#include <algorithm>

#include "net/charset/encoding_labels.h"
#include "net/text/ascii.h"

namespace net {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// Header text has narrower white space than HTML: no form feed, and between values only tabs
// and spaces.
constexpr bool is_http_whitespace(char c) {
    return c == '\n' || c == '\r' || c == '\t' || c == ' ';
}
constexpr bool is_http_tab_or_space(char c) { return c == '\t' || c == ' '; }

constexpr bool is_http_token(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != npos;
}

// Tab, printable ASCII and every byte from 0x80 (each stands for U+0080 to U+00FF).
constexpr bool is_http_quoted_string_token(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b == '\t' || (b >= 0x20 && b <= 0x7E) || b >= 0x80;
}

bool solely(std::string_view s, bool (*allowed)(char)) {
    return std::all_of(s.begin(), s.end(), allowed);
}

std::string_view trim_end(std::string_view s, bool (*drop)(char)) {
    while (!s.empty() && drop(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view trim(std::string_view s, bool (*drop)(char)) {
    while (!s.empty() && drop(s.front())) s.remove_prefix(1);
    return trim_end(s, drop);
}

// The index of the first of chars at or after pos, or the end of s.
std::size_t find_or_end(std::string_view s, std::string_view chars, std::size_t pos) {
    return std::min(s.find_first_of(chars, pos), s.size());
}

// "Collect an HTTP quoted string" from the '"' at pos; pos ends past the closing quote, or at the
// end of s when there is none. Gives the value with escapes undone, or else the text as written.
std::string collect_quoted_string(std::string_view s, std::size_t& pos, bool extract_value) {
    const std::size_t start = pos;
    std::string value;
    ++pos;
    for (;;) {
        const std::size_t stop = find_or_end(s, "\"\\", pos);
        value.append(s.substr(pos, stop - pos));
        pos = stop;
        if (pos >= s.size()) break;
        const char quote_or_backslash = s[pos++];
        if (quote_or_backslash == '"') break;
        if (pos >= s.size()) {  // a backslash that ends the text stands for itself
            value += '\\';
            break;
        }
        value += s[pos++];
    }
    return extract_value ? value : std::string(s.substr(start, pos - start));
}

}  // namespace

std::optional<std::string_view> mime_type::parameter(std::string_view name) const {
    const auto it = std::find_if(parameters.begin(), parameters.end(),
                                 [name](const auto& p) { return p.first == name; });
    if (it == parameters.end()) return std::nullopt;
    return it->second;
}

std::optional<mime_type> parse_mime_type(std::string_view text) {
    const std::string_view s = trim(text, is_http_whitespace);
    const std::size_t slash = find_or_end(s, "/", 0);
    const std::string_view type = s.substr(0, slash);
    if (type.empty() || !solely(type, is_http_token) || slash >= s.size()) return std::nullopt;
    std::size_t pos = find_or_end(s, ";", slash + 1);
    const std::string_view subtype =
        trim_end(s.substr(slash + 1, pos - slash - 1), is_http_whitespace);
    if (subtype.empty() || !solely(subtype, is_http_token)) return std::nullopt;

    mime_type result{ascii::to_lower(type), ascii::to_lower(subtype), {}};
    while (pos < s.size()) {
        ++pos;  // the ';'
        while (pos < s.size() && is_http_whitespace(s[pos])) ++pos;
        const std::size_t name_end = find_or_end(s, ";=", pos);
        const std::string name = ascii::to_lower(s.substr(pos, name_end - pos));
        pos = name_end;
        if (pos < s.size()) {
            if (s[pos] == ';') continue;  // a name without a value
            ++pos;                        // the '='
        }
        if (pos >= s.size()) break;
        std::string value;
        if (s[pos] == '"') {
            // Whatever follows the closing quote up to the next ';' is dropped.
            value = collect_quoted_string(s, pos, true);
            pos = find_or_end(s, ";", pos);
        } else {
            const std::size_t value_end = find_or_end(s, ";", pos);
            value = trim_end(s.substr(pos, value_end - pos), is_http_whitespace);
            pos = value_end;
            if (value.empty()) continue;
        }
        // The first of a name counts; a bad name or value is skipped, not the whole type.
        if (!name.empty() && solely(name, is_http_token) &&
            solely(value, is_http_quoted_string_token) && !result.parameter(name)) {
            result.parameters.emplace_back(name, std::move(value));
        }
    }
    return result;
}

std::vector<std::string> split_header_value(std::string_view value) {
    std::vector<std::string> values;
    std::string temporary;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t stop = find_or_end(value, "\",", pos);
        temporary.append(value.substr(pos, stop - pos));
        pos = stop;
        if (pos < value.size() && value[pos] == '"') {
            // A comma inside quotes does not split; the quoted text is kept as written.
            temporary += collect_quoted_string(value, pos, false);
            if (pos < value.size()) continue;
        }
        values.emplace_back(trim(temporary, is_http_tab_or_space));
        temporary.clear();
        if (pos >= value.size()) return values;
        ++pos;  // the ','
    }
}

std::optional<mime_type> extract_mime_type(std::string_view content_type) {
    std::optional<std::string> charset;
    std::string essence;  // no essence is empty, so empty stands for none yet
    std::optional<mime_type> result;
    for (const std::string& value : split_header_value(content_type)) {
        std::optional<mime_type> candidate = parse_mime_type(value);
        if (!candidate || candidate->essence() == "*/*") continue;
        result = std::move(candidate);
        const std::optional<std::string_view> own = result->parameter("charset");
        if (result->essence() != essence) {
            charset = own ? std::optional<std::string>(*own) : std::nullopt;
            essence = result->essence();
        } else if (!own && charset) {
            result->parameters.emplace_back("charset", *charset);
        }
    }
    return result;
}

std::optional<std::string> charset_of_content_type(std::string_view content_type) {
    const std::optional<mime_type> type = extract_mime_type(content_type);
    if (!type) return std::nullopt;
    const std::optional<std::string_view> charset = type->parameter("charset");
    if (!charset) return std::nullopt;
    return std::string(*charset);
}

std::optional<std::string_view> encoding_of_content_type(std::string_view content_type) {
    const std::optional<std::string> charset = charset_of_content_type(content_type);
    if (!charset) return std::nullopt;
    return encoding_for_label(*charset);
}

}  // namespace net
