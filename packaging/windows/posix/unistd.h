#pragma once
// MinGW's own <unistd.h>, and mkdtemp(), which Windows' C library lacks.

#include_next <unistd.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <direct.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

// Replaces the template's trailing XXXXXX until a new directory of that name can be made.
inline char* mkdtemp(char* path_template) {
    const std::size_t length = std::strlen(path_template);
    if (length < 6 || std::strcmp(path_template + length - 6, "XXXXXX") != 0) {
        errno = EINVAL;
        return nullptr;
    }
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static unsigned long long counter = 0;
    unsigned long long seed =
        GetTickCount64() ^ (static_cast<unsigned long long>(GetCurrentProcessId()) << 32);
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned long long value = seed + 7919 * ++counter;
        for (std::size_t i = length - 6; i < length; ++i) {
            path_template[i] = letters[value % 36];
            value /= 36;
        }
        if (_mkdir(path_template) == 0) return path_template;
        if (errno != EEXIST) return nullptr;
    }
    errno = EEXIST;
    return nullptr;
}
