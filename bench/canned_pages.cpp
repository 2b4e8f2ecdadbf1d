#include "bench/canned_pages.h"

#include "bench/bench_data.h"
#include "lookup/character_search.h"
#include "net/net_failure.h"
#include "standin/pages.h"
#include "standin/servers.h"

namespace bench {

std::map<std::string, net::response> canned_search(const std::string& base_url, bool with_guilds) {
    const standin::server_info* on = standin::server_by_label(server.label);
    std::vector<standin::character_record> shown = records();
    if (!with_guilds) {
        for (standin::character_record& r : shown) {
            r.guild_name.clear();
            r.guild_id.clear();
        }
    }
    std::map<std::string, net::response> pages;
    pages[lookup::search_page_url(base_url, server.community_number, search_name)] = {
        200, standin::search_page(shown, on, search_name)};
    for (const standin::character_record& r : shown) {
        if (r.guild_id.empty() || r.name.find(search_name) == std::string::npos) continue;
        const std::string gid = standin::c_code_digits(r.char_id);
        pages[lookup::guild_page_url(base_url, server.community_number, r.guild_id, gid)] = {
            200, standin::guild_page(shown, on, r.guild_id, gid)};
    }
    return pages;
}

lookup::fetcher canned_fetcher(const std::map<std::string, net::response>& pages) {
    lookup::fetcher fetch;
    fetch.get = [&pages](const std::string& url) {
        const auto page = pages.find(url);
        if (page == pages.end())
            throw net::failure(net::failure_reason::could_not_connect, "no page " + url);
        return page->second;
    };
    return fetch;
}

}  // namespace bench
