#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace net {

// Bounds that keep a hostile or broken server from freezing the window for ever.
struct request_limits {
    std::chrono::milliseconds connect_timeout{15'000};
    // The transfer is aborted when it moves fewer than low_speed_bytes per second for
    // low_speed_time.
    long low_speed_bytes = 1;
    std::chrono::seconds low_speed_time{30};
    std::size_t max_body_bytes = 16u << 20;
    long max_redirects = 10;
};

struct request_options {
    std::string ca_bundle;  // file of trusted authorities; empty means libcurl's default
    request_limits limits;
};

struct response {
    long status = 0;   // final status after redirects
    std::string text;  // the body decoded to UTF-8 by its declared character set
};

// Each request stands alone: a fresh connection, no cookies kept or sent, peer and host name
// verified, redirects followed only to http and https. Throws net::failure.
response get(const std::string& url, const request_options& options = {});

// POST of an already-encoded form body with the given content type and one extra header line
// ("Name: value"; empty for none).
response post(const std::string& url, const std::string& body, const std::string& content_type,
              const std::string& extra_header, const request_options& options = {});

}  // namespace net
