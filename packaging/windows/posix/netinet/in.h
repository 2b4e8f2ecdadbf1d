#pragma once
// sockaddr_in, htons and INADDR_LOOPBACK come with Winsock 2 on Windows.

#include <sys/socket.h>
