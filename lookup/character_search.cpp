#include "lookup/character_search.h"

#include "lookup/lookup_failure.h"
#include "lookup/require_success.h"
#include "net/http/url_encoding.h"
#include "net/markup/markup_tree.h"
#include "net/text/code_points.h"

namespace lookup {

namespace cp = net::code_points;

namespace {

constexpr const char* unknown_status = "알수없음";

// The text less its first and last character; empty for two characters or fewer.
std::string strip_ends(const std::string& text) {
    const std::size_t n = cp::length(text);
    return n > 2 ? cp::slice(text, 1, n - 1) : std::string();
}

// A guild member's status: the "mine" entry's, or the master's only when there is no "mine" one.
std::string status_from_guild_page(const net::document& page) {
    const net::element top = net::root(page);
    net::element entry = net::find_first(top, "li", "mine");
    if (!entry) entry = net::find_first(top, "li", "guildMaster");
    return net::text(net::find_first(entry, "em"));
}

// How many guild pages the sections will ask for, for telling how far the search has got. It
// fails on nothing: a section that the search cannot read ends the search when its turn comes.
std::size_t guild_pages_needed(const std::vector<net::element>& sections) {
    std::size_t needed = 0;
    for (const net::element section : sections) {
        const std::vector<net::element> cells = net::find_all(section, "dd");
        if (cells.size() > 2 && net::find_first(cells[2], "a")) ++needed;
    }
    return needed;
}

}  // namespace

std::string search_page_url(const std::string& base_url, int server_number,
                            const std::string& name) {
    return base_url + "/community/character/HtmlResult.asp?" +
           net::query_string({{"gameServerNum", std::to_string(server_number)},
                              {"characterName", name},
                              {"sortValue", ""},
                              {"curPage", ""},
                              {"jobCode", ""},
                              {"minLevel", ""},
                              {"maxLevel", ""}});
}

std::string guild_page_url(const std::string& base_url, int server_number,
                           const std::string& guild_id, const std::string& c_code) {
    return base_url + "/community/character/HtmlGuildResult.asp?" +
           net::query_string({{"gameServerNum", std::to_string(server_number)},
                              {"GDID", guild_id},
                              {"GID", c_code}});
}

guild_link read_guild_link(const std::string& href, const std::string& onclick) {
    guild_link link;
    link.guild_id = cp::slice(href, 7);
    // The code stands between the first "'," and the character before the first ";". Without
    // both markers there is no code to cut, and an empty one is sent.
    const auto p1 = cp::find(onclick, "',");
    const auto p2 = cp::find(onclick, ";");
    if (p1 && p2 && *p2 >= 1 && *p2 - 1 > *p1 + 2)
        link.c_code = cp::slice(onclick, *p1 + 2, *p2 - 1);
    return link;
}

search_result search_characters(const site& where, const server_entry& server,
                                const std::string& name) {
    const int server_select = server.community_number;
    const std::string& community_base_url = where.community_base_url;
    const fetcher& fetch = where.fetch;

    const net::response page = fetch.get(search_page_url(community_base_url, server_select, name));
    require_success(page);
    const net::document tree = net::parse_html(page.text, where.until);

    const std::vector<net::element> characters =
        net::find_all(net::root(tree), "section", "characterInfo");
    if (characters.empty()) throw failure(failure_reason::no_match, "no character section");
    const std::string first_character_name = net::text(net::find_first(characters.front(), "h1"));
    const std::size_t guild_pages = where.guild_pages_read ? guild_pages_needed(characters) : 0;
    std::size_t guild_pages_read = 0;
    if (where.guild_pages_read) where.guild_pages_read(guild_pages_read, guild_pages);

    search_result rows;
    rows.reserve(characters.size());
    for (const net::element section : characters) {
        character_row row;
        row.name = net::text(net::find_first(section, "h1"));
        const std::vector<net::element> cells = net::find_all(section, "dd");
        row.job = net::text(net::at(cells, 1));
        const net::element guild_cell = net::at(cells, 2);
        const std::vector<net::element> ems = net::find_all(section, "em");

        if (const net::element link = net::find_first(guild_cell, "a")) {
            const std::string href = net::attribute(link, "href");
            row.guild_name = strip_ends(net::text(guild_cell));
            const guild_link values = read_guild_link(href, net::attribute(link, "onclick"));
            const net::response guild_page = fetch.get(
                guild_page_url(community_base_url, server_select, values.guild_id, values.c_code));
            require_success(guild_page);
            row.on_off = status_from_guild_page(net::parse_html(guild_page.text, where.until));
            if (where.guild_pages_read) where.guild_pages_read(++guild_pages_read, guild_pages);
        } else if (row.name == first_character_name) {
            row.on_off = cp::slice(net::text(net::at(ems, 0)), 5);
        } else {
            row.on_off = unknown_status;
        }

        row.base_lv = net::text(net::at(ems, 1));
        row.job_lv = net::text(net::at(ems, 2));
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace lookup
