#pragma once

#include <map>
#include <string>

#include "lookup/site.h"

namespace bench {

// The pages a search for the benchmark's name reads, already decoded, by URL under base_url:
// the search page and, when with_guilds, the guild page that each character's link asks.
// Without guilds the characters are shown guildless, so the search page is all there is to read.
std::map<std::string, net::response> canned_search(const std::string& base_url, bool with_guilds);

// A fetcher that answers from the pages without any network; a URL without a page fails.
lookup::fetcher canned_fetcher(const std::map<std::string, net::response>& pages);

}  // namespace bench
