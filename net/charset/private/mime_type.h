#pragma once

// Content-Type header values read as browsers read them: the MIME Sniffing standard's MIME type
// parser, and Fetch's rules for a header that names several types.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

struct mime_type {
    std::string type, subtype;  // ASCII lower case
    // In the order given; names in ASCII lower case and each name once, values as written once
    // quotes and backslash escapes are undone.
    std::vector<std::pair<std::string, std::string>> parameters;

    std::string essence() const { return type + '/' + subtype; }
    std::optional<std::string_view> parameter(std::string_view name) const;
};

// One MIME type ("parse a MIME type"), or nothing when the text is not one. Each byte stands for
// the code point of the same value, as a header's bytes do.
std::optional<mime_type> parse_mime_type(std::string_view text);

// The values of a header value split on its commas outside quoted strings ("get, decode, and
// split"), each without surrounding tabs and spaces.
std::vector<std::string> split_header_value(std::string_view value);

// The MIME type a Content-Type header value gives ("extract a MIME type"): the last of its values
// that parses and is not */*, carrying the charset of the values before it of the same essence
// when it has none of its own. libcurl gives the final answer's Content-Type as one string, so
// that string is the whole header list's value here.
std::optional<mime_type> extract_mime_type(std::string_view content_type);

// The charset parameter of the MIME type extract_mime_type gives, if any, as written.
std::optional<std::string> charset_of_content_type(std::string_view content_type);

// The encoding that charset names ("legacy extract an encoding"), or nothing when the header gives
// no MIME type, no charset or a label the Encoding Standard does not know.
std::optional<std::string_view> encoding_of_content_type(std::string_view content_type);

}  // namespace net
