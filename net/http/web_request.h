#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "net/deadline.h"

namespace net {

// Bounds that keep a hostile or broken server from freezing the window for ever.
struct request_limits {
    std::chrono::milliseconds connect_timeout{15'000};
    // The whole wait of one request, from its name lookup to its body's last byte: a server
    // that answers just fast enough for the low-speed floor ends here.
    std::chrono::milliseconds request_timeout{30'000};
    // The transfer is aborted when it moves fewer than low_speed_bytes per second for
    // low_speed_time.
    long low_speed_bytes = 1;
    std::chrono::seconds low_speed_time{30};
    std::size_t max_body_bytes = 2u << 20;
    long max_redirects = 10;
};

// What the thread that makes a request does while the request waits on the network: called
// between waits of at most wait_slice, and once before the request goes out. Returning false ends
// the request at once as failure_reason::stopped. Empty: the request only waits.
using while_waiting = std::function<bool()>;
inline constexpr std::chrono::milliseconds wait_slice{10};

struct request_options {
    std::string ca_bundle;  // file of trusted authorities; empty means the system's own
    request_limits limits;
};

struct response {
    long status = 0;   // final status after redirects
    std::string text;  // the body decoded to UTF-8 by its declared character set
};

// Each request stands alone: a fresh connection, no cookies kept or sent, peer and host name
// verified, redirects followed only to http and https, and a request that began over https only
// to https. Only the resolver's answers are shared between requests, for as long as libcurl's
// DNS cache keeps them. A request ends by its deadline or its own request_timeout, whichever
// comes first, whatever the network does (a resolver that never answers included); one whose
// deadline has passed fails without reaching the network. While it waits, `waiting` is called as
// while_waiting says. Throws net::failure.
response get(const std::string& url, const request_options& options = {},
             deadline until = no_deadline, const while_waiting& waiting = {});

// POST of an already-encoded form body with the given content type and one extra header line
// ("Name: value"; empty for none).
response post(const std::string& url, const std::string& body, const std::string& content_type,
              const std::string& extra_header, const request_options& options = {},
              deadline until = no_deadline, const while_waiting& waiting = {});

// The request layer's one-time set-up (libcurl, the TLS library, the trusted authorities for
// these options, the resolver share) paid now, without reaching the network.
void prepare_requests(const request_options& options = {});

}  // namespace net
