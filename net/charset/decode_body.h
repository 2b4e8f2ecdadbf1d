#pragma once

#include <string>
#include <string_view>

#include "net/charset/encoding_labels.h"

namespace net {

// Decodes a response body to UTF-8, choosing the encoding as browsers do, in order: a byte-order
// mark; the charset of the Content-Type header's MIME type (private/mime_type.h); the prescan of
// the first 1024 bytes for a <meta> or XML declaration (private/meta_prescan.h); UTF-8 when the
// bytes are valid UTF-8, else windows-949 (the standard's EUC-KR). Labels are the WHATWG Encoding
// Standard's, and an unknown one falls through to the next rule. Invalid bytes become U+FFFD as the
// standard's decoders give them; this never fails.
std::string decode_body(std::string_view bytes, std::string_view content_type);

// Converts bytes in the given encoding, named as encoding_for_label names it, to UTF-8, invalid
// sequences as U+FFFD. A name the label table does not give is read as UTF-8.
std::string decode_as(std::string_view bytes, std::string_view encoding);

}  // namespace net
