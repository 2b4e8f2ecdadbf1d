#pragma once
// poll() on Windows: WSAPoll takes the same pollfd array (sockets only).

#include <sys/socket.h>

inline int poll(pollfd* fds, unsigned long count, int timeout_ms) {
    return WSAPoll(fds, count, timeout_ms);
}
