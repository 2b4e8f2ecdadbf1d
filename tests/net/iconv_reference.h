#pragma once

// The decoder as it was written over glibc's iconv, kept to check the table-driven decoder
// against: the same bytes must give the same text. Linux only.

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

// Whether the character at `in` converts on its own, in which case the sequence that iconv just
// rejected lay before it and was already consumed. Leaves the converter in its initial state.
inline bool consumed_the_bad_sequence(iconv_t cd, char* in, std::size_t in_left) {
    char probe[16];
    char* dst = probe;
    std::size_t dst_left = sizeof probe;
    char* from = in;
    std::size_t left = std::min<std::size_t>(in_left, 4);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv(cd, &from, &left, &dst, &dst_left);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return dst != probe;
}

inline std::string convert(iconv_t cd, std::string_view bytes, const std::string& charset) {
    // UTF-16 is skipped a code unit at a time so that one bad unit does not shift the rest.
    const std::size_t unit = charset.starts_with("UTF-16") ? 2 : 1;
    std::string out;
    std::string buffer(4 * bytes.size() + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    const auto drain = [&](char* dst_end) { out.append(buffer.data(), dst_end - buffer.data()); };
    while (in_left > 0) {
        char* dst = buffer.data();
        std::size_t dst_left = buffer.size();
        const std::size_t r = iconv(cd, &in, &in_left, &dst, &dst_left);
        const int error = errno;
        drain(dst);
        if (r != static_cast<std::size_t>(-1) || error == E2BIG) continue;
        // glibc's CP949 can reject a pair after consuming it, leaving `in` on the next character.
        if (in_left == 0 || (unit == 1 && consumed_the_bad_sequence(cd, in, in_left))) {
            out += replacement;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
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
        const std::size_t skip = std::min(unit, in_left);
        in += skip;
        in_left -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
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
