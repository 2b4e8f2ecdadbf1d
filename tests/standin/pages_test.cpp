#include "standin/pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_reading.h"
#include "standin/character_data.h"
#include "standin/servers.h"

namespace {

using namespace page_reading;
using standin::character_record;

const std::vector<character_record>& data_set() {
    static const std::vector<character_record> records =
        standin::load_characters(ORLUMEN_STANDIN_DATA_FILE);
    return records;
}

const character_record& record(std::string_view label, std::string_view name) {
    for (const character_record& r : data_set()) {
        if (r.server_label == label && r.name == name) return r;
    }
    throw std::runtime_error("no " + std::string(name) + " on " + std::string(label));
}

TEST(CCode, MapsEachDigitAndKeepsOtherCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        {"1234567890", "8670124953"},
        {"150001", "813338"},
        {"370201", "743638"},
        {"A12", "A86"},
        {"", ""},
    };
    for (const auto& [id, code] : cases) EXPECT_EQ(standin::c_code_digits(id), code) << id;
}

struct search_case {
    const char* server_number;
    std::string fragment;
    std::vector<std::string> first_names;  // the first sections, in page order
    std::size_t sections;
};

TEST(SearchPage, OneSectionPerMatchInTheStructureTheClientCuts) {
    const search_case cases[] = {
        {"1", "바람", {"바람개비", "바람결", "바람소리"}, 23},
        {"0", "바람", {"바람개비"}, 1},
        {"2", "바람", {"산들바람"}, 1},
        {"1", "검은", {"검은늑대", "검은고양이"}, 2},
        {"1", "달빛 기사", {"달빛 기사"}, 1},
        {"2", "똠방", {"똠방각하"}, 1},
        {"1", "", {}, 0},
        {"1", "없는이름", {}, 0},
        {"7", "바람", {}, 0},
    };
    for (const search_case& c : cases) {
        SCOPED_TRACE(std::string(c.server_number) + " " + c.fragment);
        const standin::server_info* server = standin::server_by_number(c.server_number);
        const std::string page = standin::search_page(data_set(), server, c.fragment);
        const auto sections = between_all(page, "<section class=\"characterInfo\">", "</section>");
        ASSERT_EQ(sections.size(), c.sections);
        EXPECT_EQ(count(page, "characterInfo"), c.sections);
        EXPECT_NE(page.find("<meta charset=\"" +
                            std::string(server && server->euc_kr ? "euc-kr" : "utf-8") + "\">"),
                  std::string::npos);

        for (std::size_t i = 0; i < sections.size(); ++i) {
            const std::string& s = sections[i];
            const auto h1 = between_all(s, "<h1>", "</h1>");
            const auto dd = between_all(s, "<dd>", "</dd>");
            const auto em = between_all(s, "<em>", "</em>");
            ASSERT_EQ(h1.size(), 1u);
            ASSERT_EQ(dd.size(), 3u);
            ASSERT_EQ(em.size(), 3u);
            EXPECT_EQ(count(s, "<h1"), 1u);
            EXPECT_EQ(count(s, "<dd"), 3u);
            EXPECT_EQ(count(s, "<em"), 3u);
            if (i < c.first_names.size()) {
                EXPECT_EQ(h1[0], c.first_names[i]);
            }
            EXPECT_NE(h1[0].find(c.fragment), std::string::npos);

            const character_record& r = record(server->label, h1[0]);
            EXPECT_EQ(dd[0], r.server_label);
            EXPECT_EQ(dd[1], r.job);
            EXPECT_EQ(cut(em[0], 0, 5), "상태 : ");
            EXPECT_EQ(drop_first(em[0], 5), r.online ? "접속중" : "미접속");
            EXPECT_EQ(em[1], r.base_lv);
            EXPECT_EQ(em[2], r.job_lv);
            if (r.guild_id.empty()) {
                EXPECT_EQ(dd[2].find("<a"), std::string::npos);
                EXPECT_FALSE(dd[2].empty());
                continue;
            }
            ASSERT_EQ(count(dd[2], "<a "), 1u);
            const std::string guild_text = text_of(dd[2]);
            const auto length = static_cast<std::ptrdiff_t>(code_points(guild_text).size());
            EXPECT_EQ(cut(guild_text, 1, length - 1), r.guild_name);
            EXPECT_EQ(drop_first(attribute(dd[2], "href"), 7), r.guild_id);
            EXPECT_EQ(c_code_cut(attribute(dd[2], "onclick")), standin::c_code_digits(r.char_id));
        }
    }
}

struct member_item {
    std::string classes;
    std::string name;
    std::string status;
};

std::vector<member_item> members(const std::string& page) {
    std::vector<member_item> out;
    for (const std::string& li : between_all(page, "<li class=\"", "</li>")) {
        const std::string classes = li.substr(0, li.find('"'));
        const auto names = between_all(li, "<span class=\"name\">", "</span>");
        const auto ems = between_all(li, "<em>", "</em>");
        out.push_back({classes, names.empty() ? "" : names[0], ems.empty() ? "" : ems[0]});
    }
    return out;
}

struct guild_case {
    const char* what;
    const char* server_number;
    const char* guild_id;
    std::string gid;
    std::string master;
    std::string mine;  // empty: nobody
    std::size_t size;
};

TEST(GuildPage, ListsTheGuildMasterFirstAndMarksOnlyTheAskingMember) {
    const guild_case cases[] = {
        {"a member asks", "1", "1021", "813336" /* 150002 바람결 */, "검은늑대", "바람결", 5},
        {"the master asks", "1", "1021", "813038" /* 150401 */, "검은늑대", "검은늑대", 5},
        {"someone of another guild", "1", "1021", "813836" /* 150102 바람칼 */, "검은늑대", "", 5},
        {"same name, other server", "2", "3105", "743638" /* 370201 검은늑대 */, "붉은여우",
         "검은늑대", 4},
        {"guild of another server", "0", "1021", "813336", "", "", 0},
        {"unknown guild", "1", "9999", "813336", "", "", 0},
        {"no guild id", "1", "", "813336", "", "", 0},
    };
    for (const guild_case& c : cases) {
        SCOPED_TRACE(c.what);
        const standin::server_info* server = standin::server_by_number(c.server_number);
        const std::string page = standin::guild_page(data_set(), server, c.guild_id, c.gid);
        const auto items = members(page);
        ASSERT_EQ(items.size(), c.size);
        EXPECT_EQ(count(page, "<li"), c.size);
        if (c.size == 0) continue;

        EXPECT_EQ(items[0].name, c.master);
        int masters = 0;
        int mine = 0;
        for (const member_item& item : items) {
            const character_record& r = record(server->label, item.name);
            EXPECT_EQ(r.guild_id, c.guild_id) << item.name;
            EXPECT_EQ(item.status, r.online ? "접속중" : "미접속") << item.name;
            const bool is_master = item.classes.rfind("guildMaster", 0) == 0;
            const bool is_mine = item.classes.ends_with(" mine");
            EXPECT_EQ(is_master, r.guild_master) << item.name;
            EXPECT_EQ(item.classes,
                      std::string(is_master ? "guildMaster" : "member") + (is_mine ? " mine" : ""));
            masters += is_master;
            mine += is_mine;
            if (is_mine) {
                EXPECT_EQ(item.name, c.mine);
            }
        }
        EXPECT_EQ(masters, 1);
        EXPECT_EQ(mine, c.mine.empty() ? 0 : 1);
    }
}

struct shop_case {
    const char* what;
    bool is_char;
    const char* shop_name;
    std::string value;
    std::string result;
};

TEST(ShopAnswers, GiveTheAccountOfANameAndTheCharactersOfAnAccount) {
    const shop_case cases[] = {
        {"known name", true, "Morvane", "바람개비",
         "<result><aid>windmill</aid><charid>150001</charid></result>"},
        {"same name, other server", true, "Tessarund", "바람개비",
         "<result><aid>seaside</aid><charid>260202</charid></result>"},
        {"name with a space", true, "Morvane", "달빛 기사",
         "<result><aid>ironwolf</aid><charid>150402</charid></result>"},
        {"part of a name", true, "Morvane", "바람", "<result><error>없는 캐릭터</error></result>"},
        {"name of another server", true, "Kirten", "달빛 기사",
         "<result><error>없는 캐릭터</error></result>"},
        {"unknown server", true, "Nowhere", "바람개비",
         "<result><error>없는 캐릭터</error></result>"},
        {"account", false, "Morvane", "newbie01",
         "<result><item><value>150601</value><text>초보모험가</text></item>"
         "<item><value>150602</value><text>검은고양이</text></item>"
         "<item><value>150603</value><text>초보궁수</text></item></result>"},
        {"account id on two servers", false, "Kirten", "ironwolf",
         "<result><item><value>370201</value><text>검은늑대</text></item>"
         "<item><value>370202</value><text>산들바람</text></item></result>"},
        {"unknown account", false, "Morvane", "nobody", "<result></result>"},
        {"empty account", false, "Morvane", "", "<result></result>"},
    };
    for (const shop_case& c : cases) {
        SCOPED_TRACE(c.what);
        const standin::server_info* server = standin::server_by_shop_name(c.shop_name);
        const std::string body = c.is_char ? standin::is_char_answer(data_set(), server, c.value)
                                           : standin::user_char_answer(data_set(), server, c.value);
        const std::string prolog = std::string("<?xml version=\"1.0\" encoding=\"") +
                                   (server && server->euc_kr ? "euc-kr" : "utf-8") + "\"?>\n";
        ASSERT_EQ(body.substr(0, prolog.size()), prolog);
        EXPECT_EQ(body.substr(prolog.size()), c.result);
    }
}

}  // namespace
