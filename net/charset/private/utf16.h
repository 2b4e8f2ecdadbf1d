#pragma once

#include <string>
#include <string_view>

namespace net {

// Converts UTF-16 to UTF-8 as the WHATWG Encoding Standard's UTF-16BE and UTF-16LE decoders do:
// a lone surrogate is one U+FFFD and the unit after a lone high surrogate is read again on its
// own; whatever is left unfinished at the end (an odd byte, a high surrogate, or both) is one
// U+FFFD.
std::string utf16_to_utf8(std::string_view bytes, bool big_endian);

}  // namespace net
