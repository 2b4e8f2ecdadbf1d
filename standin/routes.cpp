#include "standin/routes.h"

#include <string>

#include "standin/cp949.h"
#include "standin/pages.h"
#include "standin/servers.h"

namespace standin {
namespace {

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
            // cpp-httplib has read the form body into the parameters; the first of repeated names
            // wins.
            const std::string func = req.get_param_value("func");
            if (req.get_param_value("gameNum") != "0011" ||
                (func != "is_char" && func != "user_char")) {
                res.status = 400;
                res.set_content("bad func or gameNum\n", "text/plain; charset=utf-8");
                return;
            }
            const server_info* s = server_by_shop_name(req.get_param_value("serverName"));
            answer(res, s,
                   func == "is_char" ? is_char_answer(records, s, req.get_param_value("charName"))
                                     : user_char_answer(records, s, req.get_param_value("aid")));
        });
}

}  // namespace standin
