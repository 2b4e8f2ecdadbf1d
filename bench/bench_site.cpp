#include "bench/bench_site.h"

#include <chrono>
#include <stdexcept>

#include "bench/bench_data.h"
#include "bench/trust_bundles.h"
#include "lookup/character_search.h"
#include "standin/routes.h"

namespace bench {

std::unique_ptr<test::local_server> serve(transport how) {
    const auto routes = [](httplib::Server& s) {
        // Without it the server's answers wait out the client's delayed acknowledgement (40 ms)
        // behind Nagle's algorithm, which would measure the test server, not the client.
        s.set_tcp_nodelay(true);
        standin::add_routes(s, records());
    };
    if (how == transport::http) return std::make_unique<test::local_server>(routes);
    const trust_bundles& trust = bundles();
    return std::make_unique<test::local_server>(routes, trust.authority.cert_file,
                                                trust.authority.key_file);
}

std::string bundle_for(transport how) {
    switch (how) {
        case transport::https_one_certificate:
            return bundles().one_certificate;
        case transport::https_system_size:
            return bundles().system_size;
        case transport::http:
            break;
    }
    return {};
}

lookup::site_settings site_on(const test::local_server& server, transport how) {
    lookup::site_settings where;
    where.community_base_url = server.base_url();
    where.shop_endpoint_url = server.base_url();
    where.options.ca_bundle = bundle_for(how);
    // Each benchmark times many searches as one run of the request layer; none may end early.
    where.run_timeout = std::chrono::hours(1);
    return where;
}

std::vector<std::string> search_urls(const lookup::site_settings& where) {
    const lookup::site web = lookup::site_for_run(where);
    std::vector<std::string> asked;
    lookup::site recording = web;
    recording.fetch.get = [&](const std::string& url) {
        asked.push_back(url);
        return web.fetch.get(url);
    };
    const lookup::search_result rows = lookup::search_characters(recording, server, search_name);
    if (rows.size() != found_characters || asked.size() != found_characters + 1)
        throw std::runtime_error("the search found " + std::to_string(rows.size()) +
                                 " characters in " + std::to_string(asked.size()) + " requests");
    return asked;
}

}  // namespace bench
