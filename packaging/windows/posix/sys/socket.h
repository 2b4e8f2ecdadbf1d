#pragma once
// BSD sockets on Windows: Winsock 2 under the POSIX names the tests use.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN  // no <wincrypt.h>, whose X509_NAME macros clash with OpenSSL
#endif
#ifndef NOMINMAX
#define NOMINMAX  // std::min and std::max, not the macros
#endif
#include <winsock2.h>
#include <ws2tcpip.h>

#ifndef MSG_NOSIGNAL
#define MSG_NOSIGNAL 0  // Windows raises no SIGPIPE
#endif
#ifndef SHUT_RD
#define SHUT_RD SD_RECEIVE
#define SHUT_WR SD_SEND
#define SHUT_RDWR SD_BOTH
#endif

// Winsock works only after WSAStartup: once per program, before main, in any program that
// includes this header.
namespace posix_on_windows {
struct winsock_started {
    winsock_started() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
};
inline const winsock_started winsock;
}  // namespace posix_on_windows
