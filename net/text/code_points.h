#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Cuts and counts on UTF-8 text by Unicode code point: a Hangul syllable is one character, and so
// is a character outside the Basic Multilingual Plane.
namespace net::code_points {

// The UTF-8 sequence at pos (pos < size): its length and code point when well-formed, else the
// length of its maximal ill-formed prefix, at least 1, which a decoder replaces by one U+FFFD as
// browsers do (the code point is then U+FFFD). The project's one UTF-8 reader.
struct sequence {
    std::size_t length;
    bool well_formed;
    char32_t code_point;
};
sequence sequence_at(std::string_view utf8, std::size_t pos);

// Code points count malformed bytes one each, so a cut never lands inside a well-formed
// character and never reads past the end.

std::size_t length(std::string_view utf8);

// The code points from position begin up to, not including, end (both clamped to the length).
std::string slice(std::string_view utf8, std::size_t begin,
                  std::size_t end = std::string_view::npos);

// Position in code points of the first occurrence of needle, or nothing.
std::optional<std::size_t> find(std::string_view utf8, std::string_view needle);

}  // namespace net::code_points
