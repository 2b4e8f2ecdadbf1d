#pragma once

#include <string>

#include "lookup/site.h"

// Where the lookups go and how they fetch: made once with the window from the site's settings,
// and handed to every lookup that the handlers run.
struct lookup_context {
    std::string community_base_url;
    std::string shop_endpoint_url;
    lookup::fetcher fetch;
};

lookup_context make_lookup_context(const lookup::site& where);
