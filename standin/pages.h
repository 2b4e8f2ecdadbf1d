#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "standin/character_data.h"
#include "standin/servers.h"

namespace standin {

// The character's code as the guild link and the guild page's GID carry it: each digit of the
// char id replaced as "1234567890" -> "8670124953", other characters kept (150001 -> 813338).
std::string c_code_digits(std::string_view char_id);

// The bodies below are UTF-8 text. Those about a server with euc_kr set declare euc-kr and are
// meant to be sent through to_cp949; content_type gives the matching Content-Type. A null server
// (an unknown number or shop name) matches no character.
std::string content_type(const server_info* server);

// Search page: one <section class="characterInfo"> per character of the server whose name
// contains name_fragment, in data file order; an empty fragment matches none.
std::string search_page(const std::vector<character_record>& records, const server_info* server,
                        std::string_view name_fragment);

// Guild page: the guild's members, master first, the one whose c_code_digits equal gid with
// "mine" among its classes. An unknown guild gives a page without any <li>.
std::string guild_page(const std::vector<character_record>& records, const server_info* server,
                       std::string_view guild_id, std::string_view gid);

// Shop answer to "is_char": account and char id of the character of exactly that name, or an
// <error> element.
std::string is_char_answer(const std::vector<character_record>& records, const server_info* server,
                           std::string_view char_name);

// Shop answer to "user_char": one <item> per character of the account on the server, in data
// file order; none for an unknown account.
std::string user_char_answer(const std::vector<character_record>& records,
                             const server_info* server, std::string_view account_id);

}  // namespace standin
