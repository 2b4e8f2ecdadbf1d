#include "lookup/site.h"

namespace lookup {

site_settings default_settings() {
    site_settings s;
    s.community_base_url = ORLUMEN_COMMUNITY_BASE_URL;
    s.shop_endpoint_url = ORLUMEN_SHOP_ENDPOINT_URL;
    s.options.ca_bundle = ORLUMEN_CA_BUNDLE;
    return s;
}

site site_for_run(const site_settings& settings, net::while_waiting waiting) {
    const net::request_options options = settings.options;
    const net::deadline until = net::clock::now() + settings.run_timeout;
    return {
        settings.community_base_url,
        settings.shop_endpoint_url,
        {
            [options, until, waiting](const std::string& url) {
                return net::get(url, options, until, waiting);
            },
            [options, until, waiting](const std::string& url, const std::string& body,
                                      const std::string& content_type,
                                      const std::string& extra_header) {
                return net::post(url, body, content_type, extra_header, options, until, waiting);
            },
        },
        until,
        {},
    };
}

}  // namespace lookup
