#pragma once

#include "net/http/web_request.h"

namespace net {

// Pays every library's one-time set-up (libcurl, the TLS library and the trusted authorities,
// the resolver share, libxml2's parser, the charset tables) without reaching the network, so
// that the first lookup of the process costs what later ones do.
void warm_up(const request_options& options = {});

}  // namespace net
