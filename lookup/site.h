#pragma once

#include <functional>
#include <string>

#include "net/web_request.h"

namespace lookup {

// The two endpoints and how to reach them. The program uses the build-time settings; tests point
// it at servers of their own.
struct site {
    std::string community_base_url;  // scheme, host and optional port, no trailing slash
    std::string shop_endpoint_url;
    net::request_options options;
};

// The settings this program was built with.
site default_site();

// How a lookup fetches: the real request layer in the program, canned pages in tests.
struct fetcher {
    std::function<net::response(const std::string& url)> get;
    std::function<net::response(const std::string& url, const std::string& body,
                                const std::string& content_type, const std::string& extra_header)>
        post;
};

// A fetcher over net::get and net::post with the site's options.
fetcher web_fetcher(const site& where);

}  // namespace lookup
