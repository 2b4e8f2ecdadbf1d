#pragma once

// The byte trees of the charsets that the label table names (all but UTF-8 and UTF-16), taken
// from glibc's iconv by tools/charset_tables so that decoding needs no converter of the platform
// and gives the same text everywhere. charset_tables_data.cpp is that program's output.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace net::charset_tables {

// The charsets that have a table, by their iconv names.
inline constexpr auto names = std::to_array<std::string_view>({
    "BIG5-HKSCS",  "CP1250",      "CP1251",       "CP1252",      "CP1253",      "CP1254",
    "CP1255",      "CP1256",      "CP1257",       "CP1258",      "CP874",       "CP932",
    "CP949",       "EUC-JP",      "GB18030",      "GBK",         "IBM866",      "ISO-2022-JP",
    "ISO-8859-10", "ISO-8859-13", "ISO-8859-14",  "ISO-8859-15", "ISO-8859-16", "ISO-8859-2",
    "ISO-8859-3",  "ISO-8859-4",  "ISO-8859-5",   "ISO-8859-6",  "ISO-8859-7",  "ISO-8859-8",
    "KOI8-R",      "KOI8-U",      "MAC-CYRILLIC", "MACINTOSH",
});

// What one more byte does in a node of a byte tree. An outcome packs the step in its top byte
// and a value in the low 24 bits.
enum class step : std::uint8_t {
    emit,       // ends a character; the value is its code point
    emit_two,   // ends a character of two code points, which are two_code_points[value]
    more,       // the character goes on in node `value`
    invalid,    // not a character; the converter consumed `value` bytes of it
    shift,      // ends an escape sequence that switches to shift state `value`
    four_byte,  // ends a four-byte character whose code point `four_byte` gives
    lone_byte,  // the first byte of the sequence was a character of its own, `value`; what
                // follows it is read afresh (an escape byte that starts no escape sequence)
};

constexpr std::uint32_t outcome(step s, std::uint32_t value) {
    return static_cast<std::uint32_t>(s) << 24 | value;
}
constexpr step step_of(std::uint32_t outcome) { return static_cast<step>(outcome >> 24); }
constexpr std::uint32_t value_of(std::uint32_t outcome) { return outcome & 0xFFFFFF; }

// Nodes are stored as runs: a word with run_mark set repeats the outcome that follows it
// (count in the low 16 bits) and, with run_counts set, adds one to its value at each byte. With
// run_copies set, the next word is instead a position in shared_code_points(), from which count
// code points follow as emit outcomes.
inline constexpr std::uint32_t run_mark = 0xF0000000;
inline constexpr std::uint32_t run_counts = 0x00010000;
inline constexpr std::uint32_t run_copies = 0x00020000;
inline constexpr std::size_t node_size = 256;

// Code points for consecutive four-byte sequences, numbered as GB18030 numbers them; a value
// with invalid_range set marks sequences the converter rejects, low bits the bytes it consumed.
struct code_range {
    std::uint32_t first_index, count, first_value;
};
inline constexpr std::uint32_t invalid_range = 0x80000000;

// A code point that the converter holds back and may combine with the next one (windows-1255
// and windows-1258 compose a letter with a following mark). The result is held in turn when it
// may combine again, else written at once.
struct composition {
    char32_t held, next, result;
    bool result_held;
};

struct charset {
    std::string_view name;
    std::span<const std::uint32_t> nodes;  // run-coded, node_size outcomes each
    std::span<const std::uint32_t> roots;  // the first node of each shift state, initial first
    std::span<const std::array<char32_t, 2>> two_code_points;
    std::span<const code_range> four_byte;
    std::span<const code_range> held;           // ranges of code points held back, value unused
    std::span<const composition> compositions;  // sorted by held, then next
};

// Every generated table, in the order of `names`.
std::span<const charset> all();

// The code points that copy runs take, as UTF-8.
std::u8string_view shared_code_points();

}  // namespace net::charset_tables
