#include "lookup/site.h"

namespace lookup {

site default_site() {
    site s;
    s.community_base_url = ORLUMEN_COMMUNITY_BASE_URL;
    s.shop_endpoint_url = ORLUMEN_SHOP_ENDPOINT_URL;
    s.options.ca_bundle = ORLUMEN_CA_BUNDLE;
    return s;
}

fetcher web_fetcher(const site& where) {
    const net::request_options options = where.options;
    return {
        [options](const std::string& url) { return net::get(url, options); },
        [options](const std::string& url, const std::string& body, const std::string& content_type,
                  const std::string& extra_header) {
            return net::post(url, body, content_type, extra_header, options);
        },
    };
}

}  // namespace lookup
