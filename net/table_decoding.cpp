#include "net/table_decoding.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

#include "net/charset_tables.h"
#include "net/code_points.h"
#include "net/utf8_writing.h"

namespace net {
namespace {

using namespace charset_tables;

const std::u32string& shared() {
    static const std::u32string code_points = [] {
        const std::u8string_view text = shared_code_points();
        const std::string_view utf8(reinterpret_cast<const char*>(text.data()), text.size());
        std::u32string out;
        for (std::size_t pos = 0; pos < utf8.size();) {
            const std::size_t n = code_points::sequence_at(utf8, pos).length;
            const auto lead = static_cast<unsigned char>(utf8[pos]);
            char32_t cp = n == 1 ? lead : lead & (0x7F >> n);
            for (std::size_t k = 1; k < n; ++k) cp = cp << 6 | (utf8[pos + k] & 0x3F);
            out += cp;
            pos += n;
        }
        return out;
    }();
    return code_points;
}

std::vector<std::uint32_t> unpack(std::span<const std::uint32_t> packed) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < packed.size(); ++i) {
        const std::uint32_t word = packed[i];
        if ((word & run_mark) != run_mark) {
            out.push_back(word);
            continue;
        }
        const std::uint32_t first = packed[++i];
        if (word & run_copies) {
            const std::u32string& from = shared();
            for (std::uint32_t k = 0; k < (word & 0xFFFF); ++k) {
                out.push_back(outcome(step::emit, from[first + k]));
            }
            continue;
        }
        const std::uint32_t growth = (word & run_counts) ? 1 : 0;
        for (std::uint32_t k = 0; k < (word & 0xFFFF); ++k) out.push_back(first + k * growth);
    }
    return out;
}

// Every node's outcomes side by side, unpacked the first time the charset is used.
const std::vector<std::uint32_t>& outcomes_of(std::size_t charset_index) {
    struct unpacked {
        std::once_flag once;
        std::vector<std::uint32_t> outcomes;
    };
    static std::array<unpacked, names.size()> cache;
    unpacked& u = cache[charset_index];
    std::call_once(u.once, [&] { u.outcomes = unpack(all()[charset_index].nodes); });
    return u.outcomes;
}

enum class stop { at_end, invalid, incomplete };

// Reads as iconv's converter for the charset does: a shift state and, for the charsets that
// compose, a code point held back. One `run` is one conversion call.
class converter {
  public:
    explicit converter(std::size_t charset_index)
        : c_(all()[charset_index]), outcomes_(outcomes_of(charset_index)) {}

    void reset() {
        state_ = 0;
        held_ = 0;
    }

    // Converts from pos until the end or a sequence that is not a character; pos ends after
    // what was consumed, as iconv leaves its input pointer.
    stop run(std::string_view bytes, std::size_t& pos, std::string& out) {
        while (pos < bytes.size()) {
            std::uint32_t node = c_.roots[state_];
            std::size_t end = pos;
            std::uint32_t o = 0;
            do {
                if (end == bytes.size()) return stop::incomplete;
                o = outcomes_[node * node_size + static_cast<unsigned char>(bytes[end++])];
                node = value_of(o);
            } while (step_of(o) == step::more);
            const std::uint32_t value = value_of(o);
            switch (step_of(o)) {
                case step::emit:
                    put(value, out);
                    break;
                case step::emit_two:
                    put(c_.two_code_points[value][0], out);
                    put(c_.two_code_points[value][1], out);
                    break;
                case step::lone_byte:
                    put(value, out);
                    end = pos + 1;
                    break;
                case step::shift:
                    state_ = value;
                    break;
                case step::four_byte: {
                    const std::uint32_t cp = four_byte_code_point(bytes.substr(pos, 4));
                    if (cp & invalid_range) {
                        pos += cp & ~invalid_range;
                        return stop::invalid;
                    }
                    put(cp, out);
                    break;
                }
                case step::invalid:
                    pos += value;
                    return stop::invalid;
                case step::more:  // not reached: the loop above reads on
                    break;
            }
            pos = end;
        }
        return stop::at_end;
    }

    // Writes what is held back and returns to the initial state.
    void finish(std::string& out) {
        if (held_ != 0) append_utf8(out, held_);
        reset();
    }

  private:
    void put(char32_t cp, std::string& out) {
        if (c_.held.empty()) {
            append_utf8(out, cp);
            return;
        }
        if (held_ != 0) {
            const composition key{held_, cp, 0, false};
            const auto by_pair = [](const composition& a, const composition& b) {
                return a.held != b.held ? a.held < b.held : a.next < b.next;
            };
            const auto it =
                std::lower_bound(c_.compositions.begin(), c_.compositions.end(), key, by_pair);
            if (it != c_.compositions.end() && it->held == held_ && it->next == cp) {
                held_ = it->result_held ? it->result : 0;
                if (!it->result_held) append_utf8(out, it->result);
                return;
            }
            append_utf8(out, held_);
            held_ = 0;
        }
        if (in_ranges(c_.held, cp)) {
            held_ = cp;
        } else {
            append_utf8(out, cp);
        }
    }

    static const code_range* range_of(std::span<const code_range> ranges, std::uint32_t index) {
        const auto it = std::upper_bound(
            ranges.begin(), ranges.end(), index,
            [](std::uint32_t i, const code_range& r) { return i < r.first_index; });
        if (it == ranges.begin()) return nullptr;
        const code_range& r = *(it - 1);
        return index - r.first_index < r.count ? &r : nullptr;
    }

    static bool in_ranges(std::span<const code_range> ranges, char32_t cp) {
        return range_of(ranges, cp) != nullptr;
    }

    std::uint32_t four_byte_code_point(std::string_view s) const {
        const auto at = [&](std::size_t i) { return static_cast<std::uint32_t>(s[i] & 0xFF); };
        const std::uint32_t index =
            (((at(0) - 0x81) * 10 + (at(1) - 0x30)) * 126 + (at(2) - 0x81)) * 10 + (at(3) - 0x30);
        const code_range* r = range_of(c_.four_byte, index);
        if (!r) return invalid_range;
        return (r->first_value & invalid_range) ? r->first_value
                                                : r->first_value + (index - r->first_index);
    }

    const charset& c_;
    const std::vector<std::uint32_t>& outcomes_;
    std::uint32_t state_ = 0;
    char32_t held_ = 0;
};

// Whether the character at the start of rest converts on its own, in which case the sequence the
// converter just rejected lay before it and was consumed with the rejection.
bool consumed_the_bad_sequence(std::size_t charset_index, std::string_view rest) {
    converter probe(charset_index);
    std::string out;
    std::size_t pos = 0;
    probe.run(rest.substr(0, 4), pos, out);
    return !out.empty();
}

// Bytes that windows-1252 leaves undefined but browsers pass on as the C1 control of that value.
bool cp1252_gap(unsigned char c) {
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

}  // namespace

std::optional<std::string> table_to_utf8(std::string_view bytes, std::string_view charset) {
    const auto named = std::find(names.begin(), names.end(), charset);
    if (named == names.end()) return std::nullopt;
    const auto index = static_cast<std::size_t>(named - names.begin());
    const bool windows_1252 = charset == "CP1252";
    converter cd(index);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (cd.run(bytes, pos, out) == stop::at_end) break;
        // A rejection that consumed the sequence leaves pos on what follows it.
        if (pos == bytes.size() || consumed_the_bad_sequence(index, bytes.substr(pos))) {
            out += replacement_character;
            cd.reset();
            continue;
        }
        const auto c = static_cast<unsigned char>(bytes[pos]);
        if (windows_1252 && cp1252_gap(c)) {
            append_utf8(out, c);
        } else {
            out += replacement_character;
        }
        ++pos;
        cd.reset();
    }
    cd.finish(out);
    return out;
}

}  // namespace net
