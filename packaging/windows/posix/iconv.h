#pragma once
// iconv on Windows for the one conversion the stand-in needs, UTF-8 to CP949, through Windows'
// code page 949. One character at a time, so that it stops exactly where iconv would.

#ifndef NOMINMAX
#define NOMINMAX  // std::min and std::max, not the macros
#endif
#include <windows.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

using iconv_t = void*;

inline iconv_t iconv_open(const char* to, const char* from) {
    if (std::strcmp(to, "CP949") != 0 || std::strcmp(from, "UTF-8") != 0) {
        errno = EINVAL;
        return reinterpret_cast<iconv_t>(-1);
    }
    static char one;
    return &one;
}

inline int iconv_close(iconv_t) { return 0; }

namespace windows_iconv {

// Length of the well-formed UTF-8 sequence at s (at most left bytes): 0 when malformed, -1 when
// it is cut short by the end of the input.
inline int sequence_length(const unsigned char* s, std::size_t left) {
    const unsigned char b = s[0];
    int length = b < 0x80                 ? 1
                 : b >= 0xC2 && b <= 0xDF ? 2
                 : b >= 0xE0 && b <= 0xEF ? 3
                 : b >= 0xF0 && b <= 0xF4 ? 4
                                          : 0;
    if (length == 0) return 0;
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) >= left) return -1;
        if ((s[i] & 0xC0) != 0x80) return 0;
    }
    // Overlong forms, surrogates and values past U+10FFFF.
    if ((b == 0xE0 && s[1] < 0xA0) || (b == 0xED && s[1] >= 0xA0) || (b == 0xF0 && s[1] < 0x90) ||
        (b == 0xF4 && s[1] >= 0x90)) {
        return 0;
    }
    return length;
}

}  // namespace windows_iconv

inline std::size_t iconv(iconv_t, char** in, std::size_t* in_left, char** out,
                         std::size_t* out_left) {
    if (in == nullptr || *in == nullptr) return 0;  // stateless: nothing to reset or flush
    while (*in_left > 0) {
        const auto* s = reinterpret_cast<const unsigned char*>(*in);
        const int length = windows_iconv::sequence_length(s, *in_left);
        if (length <= 0) {
            errno = length == 0 ? EILSEQ : EINVAL;
            return static_cast<std::size_t>(-1);
        }
        wchar_t wide[2];
        const int wide_length =
            MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, *in, length, wide, 2);
        char bytes[4];
        BOOL defaulted = FALSE;
        const int byte_length =
            wide_length <= 0 ? 0
                             : WideCharToMultiByte(949, WC_NO_BEST_FIT_CHARS, wide, wide_length,
                                                   bytes, sizeof bytes, nullptr, &defaulted);
        if (byte_length <= 0 || defaulted) {
            errno = EILSEQ;
            return static_cast<std::size_t>(-1);
        }
        if (static_cast<std::size_t>(byte_length) > *out_left) {
            errno = E2BIG;
            return static_cast<std::size_t>(-1);
        }
        std::memcpy(*out, bytes, static_cast<std::size_t>(byte_length));
        *out += byte_length;
        *out_left -= static_cast<std::size_t>(byte_length);
        *in += length;
        *in_left -= static_cast<std::size_t>(length);
    }
    return 0;
}
