#pragma once

// The decoder as it was written over glibc's iconv, kept to check the table-driven decoder
// against: the same bytes must give the same text. Linux only.
//
// Three faults of that decoder are corrected here as the table-driven one corrects them, each
// only where it showed, so that everything else still compares with what it gave:
// - after a rejection it returned iconv to the initial state without letting it write the letter
//   it held back to compose (windows-1255, windows-1258), so the letter before a bad byte was
//   lost; now what iconv holds is written before the U+FFFD;
// - that return also left ISO-2022-JP's shift state, so the text after a bad byte was read as
//   ASCII; now the escape sequence of the state the text was in is sent again;
// - in ISO-2022-JP's two-byte sets it skipped only the first byte of a pair that names no
//   character, pairing off the rest wrongly; now the pair goes as a whole.

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace iconv_reference {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

struct iconv_closer {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using converter = std::unique_ptr<void, iconv_closer>;

// An iconv_t may not be shared between threads, so each thread keeps its own, one per charset.
// Null when iconv does not know the charset.
inline iconv_t converter_for(const std::string& charset) {
    thread_local std::map<std::string, converter> cache;
    auto it = cache.find(charset);
    if (it == cache.end()) {
        iconv_t cd = iconv_open("UTF-8", charset.c_str());
        converter owned(cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd);
        it = cache.emplace(charset, std::move(owned)).first;
    }
    if (!it->second) return nullptr;
    iconv_t cd = static_cast<iconv_t>(it->second.get());
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial shift state
    return cd;
}

// Bytes that windows-1252 leaves undefined but browsers pass on as the C1 control of that value.
inline bool cp1252_gap(unsigned char c) {
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// ISO-2022-JP's escape sequences, and which of them enter a set of two-byte characters.
struct escape {
    std::string_view bytes;
    bool two_byte;
};
inline constexpr escape iso_2022_jp_escapes[] = {
    {"\x1B(B", false}, {"\x1B(J", false}, {"\x1B$@", true}, {"\x1B$B", true}};

// The escape sequence that the last one in [from, to) calls, else `current`.
inline std::string_view last_escape(const char* from, const char* to, std::string_view current) {
    const std::string_view text(from, static_cast<std::size_t>(to - from));
    std::size_t best = std::string_view::npos;
    for (const escape& e : iso_2022_jp_escapes) {
        const std::size_t at = text.rfind(e.bytes);
        if (at != std::string_view::npos && (best == std::string_view::npos || at > best)) {
            best = at;
            current = e.bytes;
        }
    }
    return current;
}

inline bool two_byte_set(std::string_view shift) {
    for (const escape& e : iso_2022_jp_escapes) {
        if (e.bytes == shift) return e.two_byte;
    }
    return false;
}

// Returns the converter to the initial state, then to the shift state `shift` enters.
inline void restart(iconv_t cd, std::string_view shift) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (shift.empty()) return;
    std::string escape(shift);
    char* in = escape.data();
    std::size_t in_left = escape.size();
    char sink[16];
    char* dst = sink;
    std::size_t dst_left = sizeof sink;
    iconv(cd, &in, &in_left, &dst, &dst_left);
}

// Whether the character at `in` converts on its own in the shift state, in which case the
// sequence that iconv just rejected lay before it and was already consumed. Leaves the
// converter in that shift state.
inline bool consumed_the_bad_sequence(iconv_t cd, char* in, std::size_t in_left,
                                      std::string_view shift) {
    char probe[16];
    char* dst = probe;
    std::size_t dst_left = sizeof probe;
    char* from = in;
    std::size_t left = std::min<std::size_t>(in_left, 4);
    restart(cd, shift);
    iconv(cd, &from, &left, &dst, &dst_left);
    restart(cd, shift);
    return dst != probe;
}

inline bool graphic(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x21 && b <= 0x7E;
}

inline std::string convert(iconv_t cd, std::string_view bytes, const std::string& charset) {
    // UTF-16 is skipped a code unit at a time so that one bad unit does not shift the rest.
    const std::size_t unit = charset.starts_with("UTF-16") ? 2 : 1;
    const bool iso_2022_jp = charset == "ISO-2022-JP";
    std::string out;
    std::string buffer(4 * bytes.size() + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    std::string_view shift;  // the escape sequence of the shift state at `from`
    char* from = in;         // where iconv went on from after its last restart
    const auto drain = [&](char* dst_end) { out.append(buffer.data(), dst_end - buffer.data()); };
    while (in_left > 0) {
        char* dst = buffer.data();
        std::size_t dst_left = buffer.size();
        const std::size_t r = iconv(cd, &in, &in_left, &dst, &dst_left);
        const int error = errno;
        if (r == static_cast<std::size_t>(-1) && error != E2BIG) {
            iconv(cd, nullptr, nullptr, &dst, &dst_left);  // the letter held back, if any
        }
        drain(dst);
        if (r != static_cast<std::size_t>(-1) || error == E2BIG) continue;
        if (iso_2022_jp) shift = last_escape(from, in, shift);
        // glibc's CP949 can reject a pair after consuming it, leaving `in` on the next character.
        if (in_left == 0 || (unit == 1 && consumed_the_bad_sequence(cd, in, in_left, shift))) {
            out += replacement;
            restart(cd, shift);
            from = in;
            continue;
        }
        // EILSEQ, or EINVAL for a sequence cut short at the end: replace one unit and go on.
        const auto c = static_cast<unsigned char>(*in);
        if (charset == "CP1252" && cp1252_gap(c)) {
            out += static_cast<char>(0xC2);
            out += static_cast<char>(c);
        } else {
            out += replacement;
        }
        const bool pair = two_byte_set(shift) && in_left >= 2 && graphic(in[0]) && graphic(in[1]);
        const std::size_t skip = pair ? 2 : std::min(unit, in_left);
        in += skip;
        in_left -= skip;
        restart(cd, shift);
        from = in;
    }
    // Return to the initial shift state, which may write a closing sequence (ISO-2022-JP).
    char* dst = buffer.data();
    std::size_t dst_left = buffer.size();
    iconv(cd, nullptr, nullptr, &dst, &dst_left);
    drain(dst);
    return out;
}

// What the decoder made of bytes in an iconv charset; empty when iconv lacks the charset.
inline std::string to_utf8(std::string_view bytes, const std::string& charset) {
    iconv_t cd = converter_for(charset);
    return cd ? convert(cd, bytes, charset) : std::string();
}

}  // namespace iconv_reference
