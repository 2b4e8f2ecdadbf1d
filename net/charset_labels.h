#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace net {

// The iconv name for a WHATWG encoding label ("euc-kr" -> "CP949", "latin1" -> "CP1252"), or
// nothing for an unknown label. Case, surrounding white space and quotes do not matter. The
// names are glibc iconv's spelling, which the decoder's tables keep.
std::optional<std::string> iconv_name_for_label(std::string_view label);

// The charset parameter of a Content-Type header value, if any.
std::optional<std::string> charset_of_content_type(std::string_view content_type);

}  // namespace net
