#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace net {

// The iconv name for a WHATWG encoding label ("euc-kr" -> "CP949", "latin1" -> "CP1252"), or
// nothing for an unknown label. Case, surrounding white space and quotes do not matter.
std::optional<std::string> iconv_name_for_label(std::string_view label);

// The charset parameter of a Content-Type header value, if any.
std::optional<std::string> charset_of_content_type(std::string_view content_type);

// Decodes a response body to UTF-8. The charset is taken from, in order: a byte-order mark, the
// Content-Type charset, a <meta> charset in the first 1024 bytes, UTF-8 when the bytes are valid
// UTF-8, else windows-949. Unknown labels fall through to the next rule. Invalid bytes become
// U+FFFD; this never fails.
std::string decode_body(std::string_view bytes, std::string_view content_type);

// Converts bytes in the given iconv charset to UTF-8, invalid sequences as U+FFFD.
std::string to_utf8(std::string_view bytes, const std::string& iconv_charset);

}  // namespace net
