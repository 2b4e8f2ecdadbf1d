#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Cuts and counts on UTF-8 text by Unicode code point: a Hangul syllable is one character, and so
// is a character outside the Basic Multilingual Plane.
namespace net::code_points {

std::size_t length(std::string_view utf8);

// The code points from position begin up to, not including, end (both clamped to the length).
std::string slice(std::string_view utf8, std::size_t begin,
                  std::size_t end = std::string_view::npos);

// Position in code points of the first occurrence of needle, or nothing.
std::optional<std::size_t> find(std::string_view utf8, std::string_view needle);

}  // namespace net::code_points
