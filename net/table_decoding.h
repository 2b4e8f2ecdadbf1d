#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace net {

// Converts bytes in a charset of net/charset_tables.h to UTF-8, each sequence that is not a
// character as U+FFFD (a byte that windows-1252 leaves undefined as the C1 control of its value,
// as browsers do), exactly as the decoder did through glibc's iconv. Nothing when the charset has
// no table.
std::optional<std::string> table_to_utf8(std::string_view bytes, std::string_view charset);

}  // namespace net
