#include "lookup/account_lookup.h"

#include "lookup/c_code.h"
#include "net/http/url_encoding.h"
#include "net/markup/markup_tree.h"
#include "net/net_failure.h"

namespace lookup {

namespace {

std::string shop_body(const char* func, const server_entry& server, const char* last_field,
                      const std::string& last_value) {
    return net::form_body({{"func", func},
                           {"gameNum", shop_game_number},
                           {"serverName", std::string(server.shop_name)},
                           {last_field, last_value}});
}

net::document ask_shop(const site& where, const std::string& body) {
    // The shop answers in markup whatever its status, so the status is not looked at.
    const net::response answer = where.fetch.post(where.shop_endpoint_url + shop_path, body,
                                                  form_content_type, shop_user_agent);
    return net::parse_html(answer.text, where.until);
}

}  // namespace

std::string is_char_body(const server_entry& server, const std::string& character_name) {
    return shop_body("is_char", server, "charName", character_name);
}

std::string user_char_body(const server_entry& server, const std::string& account_id) {
    return shop_body("user_char", server, "aid", account_id);
}

std::string account_of_character(const site& where, const server_entry& server,
                                 const std::string& character_name) {
    const net::document answer = ask_shop(where, is_char_body(server, character_name));
    const net::element top = net::root(answer);
    const std::string aid = net::text(net::find_first(top, "aid"));
    // An answer without charid is no answer about a character, whatever its aid says.
    if (!net::find_first(top, "charid"))
        throw net::failure(net::failure_reason::unreadable_page, "answer has no charid");
    return aid;
}

account_result characters_of_account(const site& where, const server_entry& server,
                                     const std::string& account_id) {
    const net::document answer = ask_shop(where, user_char_body(server, account_id));
    account_result rows;
    for (const net::element item : net::find_all(net::root(answer), "item")) {
        account_row row;
        row.account_c_code = make_c_code(net::text(net::find_first(item, "value")));
        row.account_c_name = net::text(net::find_first(item, "text"));
        row.account_aid = account_id;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace lookup
