#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "net/http/web_request.h"

namespace lookup {

// How a lookup fetches: the real request layer in the program, canned pages in tests.
struct fetcher {
    std::function<net::response(const std::string& url)> get;
    std::function<net::response(const std::string& url, const std::string& body,
                                const std::string& content_type, const std::string& extra_header)>
        post;
};

// Where the lookups go and how they get there: every lookup's first parameter.
struct site {
    std::string community_base_url;  // scheme, host and optional port, no trailing slash
    std::string shop_endpoint_url;
    fetcher fetch;
    // When the run is over: its requests end by then, and so does reading their answers.
    net::deadline until = net::no_deadline;
    // Told as a search goes: how many of the guild pages its characters need have been read, from
    // 0 once the search page is in. Optional.
    std::function<void(std::size_t read, std::size_t needed)> guild_pages_read;
};

// How the program reaches the real site: the build-time settings in the program, servers of
// their own in tests.
struct site_settings {
    std::string community_base_url;
    std::string shop_endpoint_url;
    net::request_options options;
    // The whole of one handler's run, every request it makes included: the window stands still
    // meanwhile, so a run ends here whatever the server does.
    std::chrono::milliseconds run_timeout{60'000};
};

// The settings this program was built with.
site_settings default_settings();

// Starts one handler run's clock and gives the site as that run reaches it: net::get and
// net::post with the settings' options, every request over by the run's deadline (now plus
// run_timeout), and each calling `waiting` while it waits on the network (see
// net::while_waiting).
site site_for_run(const site_settings& settings, net::while_waiting waiting = {});

}  // namespace lookup
