#include "app/lookup_context.h"

lookup_context make_lookup_context(const lookup::site& where) {
    return {where.community_base_url, where.shop_endpoint_url, lookup::web_fetcher(where)};
}
