#pragma once

#include <string>
#include <string_view>

namespace net {

// The page with each NUL byte gone as a browser's HTML tokenizer reads it: dropped from text,
// U+FFFD inside a tag (its name, attribute names and values), a comment, and the contents of
// script and style. Where dropping it from text would join the characters on its two sides into
// markup (right after "<", "</", "<!", "<!-" or "&", or inside what may be a character
// reference) an empty comment stands in its place, which ends what it interrupts and adds no
// text. libxml2's HTML parser takes a NUL for the end of its input in most places, so none may
// reach it.
std::string without_nul_bytes(std::string_view html);

}  // namespace net
