#pragma once

// The decoders of the WHATWG Encoding Standard for the legacy encodings, each following the
// standard's algorithm byte for byte: what a browser makes of the same bytes, every error one
// U+FFFD, and a byte that ends a bad sequence while being ASCII read again on its own.
// Each takes the whole input and returns UTF-8.

#include <string>
#include <string_view>

#include "net/charset/indexes.h"

namespace net::legacy_decoders {

std::string single_byte(std::string_view bytes, charset_indexes::single_byte_index index);
std::string x_user_defined(std::string_view bytes);
std::string replacement(std::string_view bytes);
std::string euc_kr(std::string_view bytes);
std::string gb18030(std::string_view bytes);
std::string big5(std::string_view bytes);
std::string euc_jp(std::string_view bytes);
std::string iso_2022_jp(std::string_view bytes);
std::string shift_jis(std::string_view bytes);

}  // namespace net::legacy_decoders
