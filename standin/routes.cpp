#include "standin/routes.h"

#include <map>
#include <string>
#include <string_view>

#include "standin/cp949.h"
#include "standin/pages.h"
#include "standin/servers.h"

namespace standin {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string form_decode(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hex_value(s[i + 1]) >= 0 &&
                   hex_value(s[i + 2]) >= 0) {
            out += static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// An application/x-www-form-urlencoded body; the first of repeated names wins.
std::map<std::string, std::string> parse_form(std::string_view body) {
    std::map<std::string, std::string> fields;
    while (!body.empty()) {
        const std::size_t amp = body.find('&');
        const std::string_view pair = body.substr(0, amp);
        body.remove_prefix(amp == std::string_view::npos ? body.size() : amp + 1);
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        fields.try_emplace(form_decode(pair.substr(0, eq)),
                           eq == std::string_view::npos ? "" : form_decode(pair.substr(eq + 1)));
    }
    return fields;
}

std::string field(const std::map<std::string, std::string>& fields, const std::string& name) {
    const auto it = fields.find(name);
    return it == fields.end() ? std::string() : it->second;
}

void answer(httplib::Response& res, const server_info* server, const std::string& body) {
    res.set_content(server != nullptr && server->euc_kr ? to_cp949(body) : body,
                    content_type(server).c_str());
}

}  // namespace

void add_routes(httplib::Server& server, const std::vector<character_record>& records) {
    server.Get("/community/character/HtmlResult.asp",
               [&records](const httplib::Request& req, httplib::Response& res) {
                   const server_info* s = server_by_number(req.get_param_value("gameServerNum"));
                   answer(res, s, search_page(records, s, req.get_param_value("characterName")));
               });
    server.Get("/community/character/HtmlGuildResult.asp", [&records](const httplib::Request& req,
                                                                      httplib::Response& res) {
        const server_info* s = server_by_number(req.get_param_value("gameServerNum"));
        answer(res, s,
               guild_page(records, s, req.get_param_value("GDID"), req.get_param_value("GID")));
    });
    server.Post(
        "/tarnivex_new/ajax.pmx", [&records](const httplib::Request& req, httplib::Response& res) {
            const auto fields = parse_form(req.body);
            const std::string func = field(fields, "func");
            if (field(fields, "gameNum") != "0011" || (func != "is_char" && func != "user_char")) {
                res.status = 400;
                res.set_content("bad func or gameNum\n", "text/plain; charset=utf-8");
                return;
            }
            const server_info* s = server_by_shop_name(field(fields, "serverName"));
            answer(res, s,
                   func == "is_char" ? is_char_answer(records, s, field(fields, "charName"))
                                     : user_char_answer(records, s, field(fields, "aid")));
        });
}

}  // namespace standin
