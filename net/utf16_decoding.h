#pragma once

#include <string>
#include <string_view>

namespace net {

// Converts UTF-16 to UTF-8. A lone surrogate or a surrogate pair cut off at the end becomes one
// U+FFFD per code unit, an odd last byte one U+FFFD.
std::string utf16_to_utf8(std::string_view bytes, bool big_endian);

}  // namespace net
