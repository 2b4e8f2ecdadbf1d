#include "standin/pages.h"

namespace standin {
namespace {

std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string_view charset(const server_info* server) {
    return server != nullptr && server->euc_kr ? "euc-kr" : "utf-8";
}

bool on_server(const character_record& r, const server_info* server) {
    return server != nullptr && r.server_label == server->label;
}

std::string_view status_text(const character_record& r) { return r.online ? "접속중" : "미접속"; }

std::string page_head(const server_info* server, std::string_view title) {
    std::string out = "<!DOCTYPE html>\n<html lang=\"ko\">\n<head>\n<meta charset=\"";
    out += charset(server);
    out += "\">\n<title>";
    out += escape(title);
    out += " | 오를루멘 커뮤니티</title>\n</head>\n<body>\n<div id=\"wrap\">\n";
    return out;
}

constexpr std::string_view page_tail = "</div>\n</body>\n</html>\n";

std::string guild_cell(const character_record& r) {
    if (r.guild_id.empty()) return "-";
    return "[<a href=\"#guild-" + escape(r.guild_id) + "\" onclick=\"showGuild('" +
           escape(r.guild_id) + "'," + escape(c_code_digits(r.char_id)) + ");return false;\">" +
           escape(r.guild_name) + "</a>]";
}

std::string character_section(const character_record& r) {
    std::string out = "<section class=\"characterInfo\">\n  <h1>" + escape(r.name) + "</h1>\n";
    out += "  <dl>\n    <dt>서버</dt><dd>" + escape(r.server_label) + "</dd>\n";
    out += "    <dt>직업</dt><dd>" + escape(r.job) + "</dd>\n";
    out += "    <dt>길드</dt><dd>" + guild_cell(r) + "</dd>\n  </dl>\n";
    out += "  <em>상태 : " + std::string(status_text(r)) + "</em><em>" + escape(r.base_lv) +
           "</em><em>" + escape(r.job_lv) + "</em>\n</section>\n";
    return out;
}

std::string xml_head(const server_info* server) {
    return "<?xml version=\"1.0\" encoding=\"" + std::string(charset(server)) + "\"?>\n";
}

}  // namespace

std::string c_code_digits(std::string_view char_id) {
    static constexpr std::string_view from = "1234567890";
    static constexpr std::string_view to = "8670124953";
    std::string out(char_id);
    for (char& c : out) {
        const std::size_t at = from.find(c);
        if (at != std::string_view::npos) c = to[at];
    }
    return out;
}

std::string content_type(const server_info* server) {
    return "text/html; charset=" + std::string(charset(server));
}

std::string search_page(const std::vector<character_record>& records, const server_info* server,
                        std::string_view name_fragment) {
    std::string sections;
    int count = 0;
    for (const character_record& r : records) {
        if (on_server(r, server) && !name_fragment.empty() &&
            r.name.find(name_fragment) != std::string::npos) {
            sections += character_section(r);
            ++count;
        }
    }
    std::string out = page_head(server, "캐릭터 검색");
    out += "<h1 class=\"pageTitle\">캐릭터 검색</h1>\n";
    out += "<dl class=\"searchCondition\"><dt>서버</dt><dd>" +
           (server != nullptr ? escape(server->label) : std::string("-")) +
           "</dd><dt>캐릭터명</dt><dd>" + escape(name_fragment) + "</dd></dl>\n";
    out += "<p class=\"resultCount\">검색 결과 <em>" + std::to_string(count) + "</em>건</p>\n";
    out += "<div class=\"resultList\">\n";
    out += count > 0 ? sections : "<p class=\"noResult\">검색 결과가 없습니다.</p>\n";
    out += "</div>\n";
    out += page_tail;
    return out;
}

std::string guild_page(const std::vector<character_record>& records, const server_info* server,
                       std::string_view guild_id, std::string_view gid) {
    const character_record* master = nullptr;
    std::vector<const character_record*> members;
    for (const character_record& r : records) {
        if (!on_server(r, server) || guild_id.empty() || r.guild_id != guild_id) continue;
        if (r.guild_master) {
            master = &r;
        } else {
            members.push_back(&r);
        }
    }
    std::string out = page_head(server, "길드 정보");
    if (master == nullptr) {
        out +=
            "<div class=\"guildInfo\">\n<p class=\"noGuild\">길드 정보를 찾을 수 없습니다.</p>\n";
        out += "</div>\n";
        out += page_tail;
        return out;
    }
    const auto item = [&](const character_record& r, std::string_view role) {
        std::string classes(role);
        if (c_code_digits(r.char_id) == gid) classes += " mine";
        return "<li class=\"" + classes + "\"><span class=\"name\">" + escape(r.name) +
               "</span> <span class=\"job\">" + escape(r.job) + "</span> <em>" +
               std::string(status_text(r)) + "</em></li>\n";
    };
    out += "<div class=\"guildInfo\">\n<h2 class=\"guildName\">" + escape(master->guild_name) +
           "</h2>\n";
    out += "<p class=\"guildSummary\">길드원 <em>" + std::to_string(members.size() + 1) +
           "</em>명</p>\n<ul class=\"memberList\">\n";
    out += item(*master, "guildMaster");
    for (const character_record* r : members) out += item(*r, "member");
    out += "</ul>\n</div>\n";
    out += page_tail;
    return out;
}

std::string is_char_answer(const std::vector<character_record>& records, const server_info* server,
                           std::string_view char_name) {
    for (const character_record& r : records) {
        if (on_server(r, server) && r.name == char_name) {
            return xml_head(server) + "<result><aid>" + escape(r.account_id) + "</aid><charid>" +
                   escape(r.char_id) + "</charid></result>";
        }
    }
    return xml_head(server) + "<result><error>없는 캐릭터</error></result>";
}

std::string user_char_answer(const std::vector<character_record>& records,
                             const server_info* server, std::string_view account_id) {
    std::string out = xml_head(server) + "<result>";
    for (const character_record& r : records) {
        if (on_server(r, server) && r.account_id == account_id) {
            out += "<item><value>" + escape(r.char_id) + "</value><text>" + escape(r.name) +
                   "</text></item>";
        }
    }
    return out + "</result>";
}

}  // namespace standin
