/*
 * Runs the character search against canned pages and checks its rows, the URLs it asks for and the
 * reason it ends with when something is missing. Small builders write the markup of sections,
 * guild links and guild members, and the fixture stores the finished pages under the URLs that the
 * lookup's own URL functions give. A search reads the search page first and then, section by
 * section, the guild page of each character that has a guild link. Pages must therefore be stored
 * before the search runs; a URL without one ends it as a failed connection, which is a different
 * reason from those expected here.
 */
#include "lookup/character_search.h"

#include <gtest/gtest.h>

#include <optional>
#include <variant>

#include "canned_site.h"
#include "lookup/lookup_failure.h"
#include "net/net_failure.h"
#include "tests/support/expect_failure.h"

namespace {

using lookup::character_row;

// How a search ends when it fails: a reason of its own, or one of the request layer and the
// markup queries, passed through.
using end_reason = std::variant<lookup::failure_reason, net::failure_reason>;
// The constants have the variant type so that a comparison also checks which layer failed: a
// lookup reason and a net reason are unequal whatever their numeric values.
const end_reason no_match = lookup::failure_reason::no_match;
const end_reason http_status = lookup::failure_reason::http_status;
const end_reason unreadable_page = net::failure_reason::unreadable_page;

const std::string base = "https://community.test";
const lookup::server_entry& first_server = lookup::server_table[0];  // community number 1

// One character section as the search page writes it.
struct section_spec {
    std::string name = "용사";
    std::string job = "로드 나이트";
    // A cell without a link means no guild: the row gets an empty guild name and no guild page is
    // asked for.
    std::string guild_cell = "-";
    // The status starts after five characters, here two syllables, a space, a colon and a space,
    // which leaves 접속중.
    std::string first_em = "상태 : 접속중";
    std::string base_lv = "99";
    std::string job_lv = "70";
};

// The order of the elements matters, because fields are read by position: the second dd is the job
// and the third the guild cell, and the three em are status, base level and job level. Values go
// in unescaped, so a guild cell can hold markup.
std::string section(const section_spec& s) {
    return "<section class=\"info characterInfo\"><h1>" + s.name +
           "</h1><dl><dt>서버</dt><dd>모르반</dd>" + "<dt>직업</dt><dd>" + s.job +
           "</dd><dt>길드</dt><dd>" + s.guild_cell + "</dd></dl><em>" + s.first_em + "</em><em>" +
           s.base_lv + "</em><em>" + s.job_lv + "</em></section>\n";
}

// Both halves of the guild page's address are in the link: gdid follows the seven characters of
// "#guild-" in href, and code stands between the first quote-comma pair and the closing
// parenthesis in onclick. For "77" and "8670" the call reads showGuild('77',8670).
std::string guild_cell(const std::string& gdid, const std::string& code,
                       const std::string& guild = "바람길드") {
    return "[<a href=\"#guild-" + gdid + "\" onclick=\"showGuild('" + gdid + "'," + code +
           ");return false;\">" + guild + "</a>]";
}

std::string page(const std::vector<section_spec>& sections) {
    // The dd ahead of the sections is a decoy: a query over the whole page instead of one section
    // would count it and shift every dd position by one.
    std::string body = "<html><head><meta charset=\"utf-8\"></head><body><dl><dd>outside</dd></dl>";
    for (const section_spec& s : sections) body += section(s);
    return body + "</body></html>";
}

// The class decides whose entry it is: "mine" is the character that was looked up and
// "guildMaster" the fallback. The em holds the status.
std::string member(const std::string& cls, const std::string& status) {
    return "<li class=\"" + cls + "\"><span>이름</span><em>" + status + "</em></li>";
}

struct search_fixture : ::testing::Test {
    canned_site site;

    // Storing a page again under the same name replaces the earlier one, which lets the table
    // tests reuse one fixture for all their cases.
    void serve_search(const std::string& name, const std::string& html, long status = 200) {
        site.pages[lookup::search_page_url(base, first_server.community_number, name)] = {status,
                                                                                          html};
    }
    // The address includes the character code, so two members of one guild need a page each.
    void serve_guild(const std::string& gdid, const std::string& code, const std::string& items,
                     long status = 200) {
        site.pages[lookup::guild_page_url(base, first_server.community_number, gdid, code)] = {
            status, "<html><body><ul>" + items + "</ul></body></html>"};
    }
    lookup::search_result search(const std::string& name = "용사") {
        return lookup::search_characters(site.at(base), first_server, name);
    }
    std::optional<end_reason> failed_search(const std::string& name = "용사") {
        try {
            // The search runs while the message is being put together. If it throws, the statement
            // is left before the failure is recorded, so this reports an error only when the
            // search succeeds.
            ADD_FAILURE() << "the search did not fail; it found " << search(name).size();
        } catch (const lookup::failure& f) {
            return f.reason;
        } catch (const net::failure& f) {
            return f.reason;
        }
        // An empty optional equals no reason, so the caller's comparison fails as well.
        return std::nullopt;
    }
};

TEST_F(search_fixture, ReadsEveryFieldOfEverySectionInPageOrder) {
    serve_search("용사", page({{"용사", "하이 프리스트", "-", "상태 : 접속중", "99", "70"},
                               {"용사2", "스나이퍼", guild_cell("77", "8670"), "x", "95", "50"}}));
    // The master comes first with a different status, so the expected 접속중 for the second row
    // proves that the "mine" entry wins over it. That row's own first em, "x", is not used.
    serve_guild("77", "8670", member("guildMaster", "미접속") + member("member mine", "접속중"));

    const lookup::search_result rows = search();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "용사");
    EXPECT_EQ(rows[0].job, "하이 프리스트");
    EXPECT_EQ(rows[0].base_lv, "99");
    EXPECT_EQ(rows[0].job_lv, "70");
    EXPECT_EQ(rows[0].guild_name, "");
    EXPECT_EQ(rows[0].on_off, "접속중");
    EXPECT_EQ(rows[1].name, "용사2");
    EXPECT_EQ(rows[1].job, "스나이퍼");
    EXPECT_EQ(rows[1].base_lv, "95");
    EXPECT_EQ(rows[1].job_lv, "50");
    EXPECT_EQ(rows[1].guild_name, "바람길드");
    EXPECT_EQ(rows[1].on_off, "접속중");
}

TEST_F(search_fixture, TellsHowManyOfTheGuildPagesItNeedsAreRead) {
    // Two of three characters in guilds; a section too short to read counts none and ends the
    // search only when its turn comes, after the guild page before it.
    serve_search("용사", page({{.guild_cell = guild_cell("1", "2")},
                               {.name = "둘"},
                               {.name = "셋", .guild_cell = guild_cell("3", "4")}}));
    serve_guild("1", "2", member("mine", "a"));
    serve_guild("3", "4", member("mine", "b"));
    std::vector<std::pair<std::size_t, std::size_t>> told;
    // The callback is set on a copy of the site, but the copy's fetcher still answers from the
    // fixture's pages.
    lookup::site where = site.at(base);
    where.guild_pages_read = [&](std::size_t read, std::size_t needed) {
        told.emplace_back(read, needed);
    };
    EXPECT_EQ(lookup::search_characters(where, first_server, "용사").size(), 3u);
    // The first call comes before any guild page is read and gives the total. The character
    // without a guild adds nothing to it, so three sections need two pages.
    EXPECT_EQ(told, (decltype(told){{0, 2}, {1, 2}, {2, 2}}));

    // The added section has a name but no dd or em. It is reached even though it stands after the
    // closing html tag, and it can't be read.
    serve_search("짧은", page({{.guild_cell = guild_cell("1", "2")}}) +
                             "<section class=\"characterInfo\"><h1>짧은</h1></section>");
    told.clear();
    EXPECT_THROW(lookup::search_characters(where, first_server, "짧은"), net::failure);
    // The call with 1 of 1 shows that the first character's guild page was read before the short
    // section ended the search.
    EXPECT_EQ(told, (decltype(told){{0, 1}, {1, 1}}));
}

TEST_F(search_fixture, StatusOfACharacterWithoutAGuild) {
    struct status_case {
        const char* what;
        std::vector<section_spec> sections;
        std::vector<std::string> statuses;
    };
    const std::string in_guild = guild_cell("1", "2");
    // A character without a guild shows its own status when it is the first, or has exactly the
    // first one's name; otherwise it is 알수없음. In the case with two 가, the first takes "guild" from
    // its guild page and the second cuts "12345online" to "online".
    const status_case cases[] = {
        {"own status less five characters", {{.first_em = "상태 : 미접속"}}, {"미접속"}},
        {"five characters or fewer give an empty status", {{.first_em = "상태 : "}}, {""}},
        {"shorter still", {{.first_em = "상태"}}, {""}},
        {"a later character of another name is unknown",
         {{.name = "가"}, {.name = "나"}},
         {"접속중", "알수없음"}},
        {"a later character of the first one's name takes its own status",
         {{.name = "가", .guild_cell = in_guild}, {.name = "가", .first_em = "12345online"}},
         {"guild", "online"}},
        {"names compare exactly", {{.name = "가"}, {.name = "가 "}}, {"접속중", "알수없음"}},
    };
    for (const status_case& c : cases) {
        SCOPED_TRACE(c.what);
        serve_search("용사", page(c.sections));
        // Stored for every case, though just the one with a guild link asks for it.
        serve_guild("1", "2", member("mine", "guild"));
        const lookup::search_result rows = search();
        ASSERT_EQ(rows.size(), c.statuses.size());
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].on_off, c.statuses[i]);
    }
}

TEST_F(search_fixture, StatusOfAGuildMemberComesFromTheGuildPage) {
    struct guild_case {
        const char* what;
        std::string items;
        std::string status;  // empty: the search fails
    };
    // The master entry is used when there is no "mine" entry, not when there is one that can't be
    // read: a "mine" without em fails even beside a complete master. Unlike a character's own
    // status, this text keeps its first five characters and its spaces.
    const guild_case cases[] = {
        {"the mine entry", member("guildMaster", "master") + member("member mine", "me"), "me"},
        {"the master without a mine entry", member("member", "x") + member("guildMaster", "master"),
         "master"},
        {"the status is taken uncut", member("mine", "  상태 : 접속중 "), "  상태 : 접속중 "},
        {"a mine entry without em ends the search",
         member("guildMaster", "master") + "<li class=\"mine\">no status</li>", ""},
        {"neither entry ends the search", member("member", "x"), ""},
        {"the master entry without em ends the search", "<li class=\"guildMaster\">-</li>", ""},
    };
    for (const guild_case& c : cases) {
        SCOPED_TRACE(c.what);
        serve_search("용사", page({{.guild_cell = guild_cell("5", "6")}}));
        serve_guild("5", "6", c.items);
        if (c.status.empty()) {
            EXPECT_EQ(failed_search(), unreadable_page);
        } else {
            EXPECT_EQ(search().at(0).on_off, c.status);
        }
    }
}

TEST(GuildLink, CutsTheGuildIdAndTheCharacterCode) {
    struct link_case {
        std::string href, onclick, guild_id, c_code;
    };
    // The guild ID is href without its first seven code points, so "#guild-1024" gives 1024 and
    // the six characters of "#guild" give nothing. The code is the text from the first quote-comma
    // pair to the first semicolon, less its last character: "f('12',345);" leaves "345)" and then
    // 345. If either marker is missing, or the semicolon comes first, the code is empty and
    // nothing is thrown.
    const link_case cases[] = {
        {"#guild-1024", "f('12',345);", "1024", "345"},
        {"#guild-", "showGuild('',7);return false;", "", "7"},
        {"#guild", "f('1',23);", "", "23"},
        {"/길드정보?id=길드1", "보기('길드','가나다');", "d=길드1", "'가나다'"},
        {"1234567😀8", "x',😀9);", "😀8", "😀9"},
        {"", ";f('1',2345)", "", ""},  // the first ";" stands before the first "',"
        {"", "f('1',);", "", ""},      // nothing between the markers once the last is left out
        {"", "f('1',2);", "", "2"},
        {"", "f('1',2345)", "", ""},  // no ";" at all
        {"", "f(1,2);", "", ""},      // no "'," at all
    };
    for (const link_case& c : cases) {
        SCOPED_TRACE(c.onclick);
        const lookup::guild_link link = lookup::read_guild_link(c.href, c.onclick);
        EXPECT_EQ(link.guild_id, c.guild_id);
        EXPECT_EQ(link.c_code, c.c_code);
    }
}

TEST_F(search_fixture, GuildNameIsTheCellTextLessItsFirstAndLastCharacter) {
    // The cut is made on the text of the whole cell, wherever the tags are, and counts code
    // points. "[길]" leaves 길 even with the bracket in its own element, an emoji counts as one
    // character, and the two characters of 가나 are both cut away, leaving nothing.
    const std::pair<std::string, std::string> cases[] = {
        {"[<a href=\"#guild-1\" onclick=\"f('1',2);\">바람의 길드</a>]", "바람의 길드"},
        {"<b>[</b><a href=\"#guild-1\" onclick=\"f('1',2);\">길</a>]", "길"},
        {"<a href=\"#guild-1\" onclick=\"f('1',2);\">가나</a>", ""},
        {"<a href=\"#guild-1\" onclick=\"f('1',2);\"></a>", ""},
        {"😀<a href=\"#guild-1\" onclick=\"f('1',2);\">가</a>😀", "가"},
    };
    for (const auto& [cell, name] : cases) {
        SCOPED_TRACE(cell);
        serve_search("용사", page({{.guild_cell = cell}}));
        serve_guild("1", "2", member("mine", "on"));
        EXPECT_EQ(search().at(0).guild_name, name);
    }
}

TEST_F(search_fixture, AskForTheSearchPageAndEachGuildPageInOrderOnOneServer) {
    const lookup::server_entry& third = lookup::server_table[2];  // community number 2
    const std::string name = "바람 &=+#%/?";
    // The name holds characters with a meaning in URLs, so each must come out percent-encoded. The
    // space becomes %20 here, not the plus sign of the shop forms.
    site.pages[lookup::search_page_url(base, 2, name)] = {
        200, page({{.name = "a", .guild_cell = guild_cell("10", "111")},
                   {.name = "b"},
                   {.name = "c", .guild_cell = guild_cell("10", "222")},
                   {.name = "d", .guild_cell = guild_cell("", "333")}})};
    // Each page gives its own code as the status, so a row shows which page it was filled from.
    for (const auto& [gdid, code] : {std::pair{"10", "111"}, {"10", "222"}, {"", "333"}})
        site.pages[lookup::guild_page_url(base, 2, gdid, code)] = {200, member("mine", code)};

    const lookup::search_result rows = lookup::search_characters(site.at(base), third, name);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].on_off, "222");
    // Guild 10 is asked for twice because the two characters have different codes, and "b" has no
    // guild and adds no request. An empty guild ID is still sent, as an empty GDID.
    const std::vector<std::string> expected = {
        base +
            "/community/character/HtmlResult.asp?gameServerNum=2&characterName=%EB%B0%94%EB%9E%8C"
            "%20%26%3D%2B%23%25%2F%3F&sortValue=&curPage=&jobCode=&minLevel=&maxLevel=",
        base + "/community/character/HtmlGuildResult.asp?gameServerNum=2&GDID=10&GID=111",
        base + "/community/character/HtmlGuildResult.asp?gameServerNum=2&GDID=10&GID=222",
        base + "/community/character/HtmlGuildResult.asp?gameServerNum=2&GDID=&GID=333",
    };
    EXPECT_EQ(site.gets, expected);
}

TEST_F(search_fixture, AnEmptyNameIsStillSent) {
    // The inner braces are one section with the default values. Its name differs from the empty
    // one asked for, and the row is returned all the same.
    serve_search("", page({{}}));
    EXPECT_EQ(search("").size(), 1u);
    EXPECT_EQ(site.gets.at(0),
              base +
                  "/community/character/HtmlResult.asp?gameServerNum=1&characterName="
                  "&sortValue=&curPage=&jobCode=&minLevel=&maxLevel=");
}

TEST_F(search_fixture, EachMissingPieceEndsTheSearch) {
    struct failing_case {
        const char* what;
        std::string page;
        end_reason reason;
    };
    const std::string link_cell = guild_cell("1", "2");
    // Each section lacks one piece and keeps the others, so the reason can be put down to that
    // piece. A page with no matching section is no_match, while a section that is there but
    // incomplete is unreadable_page, even after a good one.
    const failing_case cases[] = {
        {"no character section", "<html><body><section class=\"character\"><h1>x</h1></section>",
         no_match},
        {"an empty page", "", no_match},
        {"the first section without h1",
         "<section "
         "class=\"characterInfo\"><dd>a</dd><dd>b</dd><dd>c</dd><em>1</em><em>2</em><em>3</em></"
         "section>",
         unreadable_page},
        {"a later section without h1",
         section({}) + "<section "
                       "class=\"characterInfo\"><dd>a</dd><dd>b</dd><dd>c</dd><em>1</em><em>2</"
                       "em><em>3</em></section>",
         unreadable_page},
        {"two dd",
         "<section "
         "class=\"characterInfo\"><h1>용사</h1><dd>a</dd><dd>b</dd><em>1</em><em>2</em><em>3</em></"
         "section>",
         unreadable_page},
        {"two em",
         "<section "
         "class=\"characterInfo\"><h1>용사</h1><dd>a</dd><dd>b</dd><dd>c</dd><em>1</em><em>2</em></"
         "section>",
         unreadable_page},
        {"a link without href", section({.guild_cell = "[<a onclick=\"f('1',2);\">g</a>]"}),
         unreadable_page},
        {"a link without onclick", section({.guild_cell = "[<a href=\"#guild-1\">g</a>]"}),
         unreadable_page},
        {"a guild member without enough em",
         "<section class=\"characterInfo\"><h1>용사</h1><dd>a</dd><dd>b</dd><dd>" + link_cell +
             "</dd><em>1</em></section>",
         unreadable_page},
    };
    for (const failing_case& c : cases) {
        SCOPED_TRACE(c.what);
        site.gets.clear();
        serve_search("용사", c.page);
        // With the guild page in place, the case whose section has too few em can't fail for want
        // of a connection instead.
        serve_guild("1", "2", member("mine", "on"));
        EXPECT_EQ(failed_search(), c.reason);
    }
}

// A page that the parser reads only in part must not pass for the whole: the sections behind
// deep nesting come out as rows, or the search fails as an unreadable page, never as fewer rows
// or no match. A NUL byte neither ends the page nor reaches a row.
TEST_F(search_fixture, EverySectionOfThePageOrAFailure) {
    using namespace std::string_literals;
    const auto nested = [](std::size_t depth, const std::string& inside) {
        std::string out;
        for (std::size_t i = 0; i < depth; ++i) out += "<div>";
        out += inside;
        for (std::size_t i = 0; i < depth; ++i) out += "</div>";
        return out;
    };
    const auto wrap = [](const std::string& sections) {
        return "<html><body><dl><dd>outside</dd></dl>" + sections + "</body></html>";
    };
    struct whole_case {
        const char* what;
        std::string page;
        std::vector<std::string> jobs;  // of the rows, in order
        bool may_fail;                  // as an unreadable page, instead of giving every row
    };
    // The s suffix keeps the NUL bytes in the strings; a plain literal would end at the first one
    // and the test would miss its subject. The deepest page may either give its row or fail, as
    // both are honest results.
    const whole_case cases[] = {
        {"the second section 300 deep",
         wrap(section({.job = "가"}) + nested(300, section({.job = "나"}))),
         {"가", "나"},
         false},
        {"the only section 20,000 deep",
         wrap(nested(20'000, section({.job = "가"}))),
         {"가"},
         true},
        {"a NUL in the job and between sections",
         wrap(section({.job = "전\0사"s}) + "\0"s + section({.job = "나"})),
         {"전사", "나"},
         false},
    };
    for (const whole_case& c : cases) {
        SCOPED_TRACE(c.what);
        serve_search("용사", c.page);
        // A lookup failure such as no_match is not caught here, so losing the sections without
        // notice still fails the test.
        try {
            const lookup::search_result rows = search();
            std::vector<std::string> jobs;
            for (const character_row& row : rows) jobs.push_back(row.job);
            EXPECT_EQ(jobs, c.jobs);
        } catch (const net::failure& f) {
            EXPECT_TRUE(c.may_fail) << f.what();
            EXPECT_EQ(f.reason, net::failure_reason::unreadable_page);
        }
    }
}

TEST_F(search_fixture, NoGuildPageIsAskedWhenThePageHasNoCharacter) {
    serve_search("용사", "<html><body><p>검색 결과가 없습니다.</p></body></html>");
    EXPECT_EQ(failed_search(), no_match);
    // The one request is the search page itself.
    EXPECT_EQ(site.gets.size(), 1u);
}

TEST_F(search_fixture, ErrorStatusesEndTheSearch) {
    // The values include both ends of the error range, 400 and 599; their neighbours 399 and 600
    // are in the second loop and are read as pages.
    for (const long status : {400L, 404L, 500L, 503L, 599L}) {
        SCOPED_TRACE(status);
        serve_search("용사", page({{}}), status);
        if (const auto f = test::expect_failure<lookup::failure>([&] { search(); })) {
            EXPECT_EQ(f->reason, lookup::failure_reason::http_status);
            EXPECT_EQ(f->status, status);
        }
    }
    // Any other final status is read as a page.
    for (const long status : {200L, 203L, 302L, 399L, 600L}) {
        SCOPED_TRACE(status);
        serve_search("용사", page({{}}), status);
        EXPECT_EQ(search().size(), 1u);
    }
}

TEST_F(search_fixture, AFailingGuildPageForTheThirdOfFiveEndsTheSearchThere) {
    std::vector<section_spec> sections;
    // All five share guild 9 and differ in the code, which gives each its own guild page and lets
    // the third alone fail.
    for (const char* code : {"1", "2", "3", "4", "5"})
        sections.push_back({.name = code, .guild_cell = guild_cell("9", code)});
    serve_search("용사", page(sections));
    serve_guild("9", "1", member("mine", "on"));
    serve_guild("9", "2", member("mine", "on"));
    serve_guild("9", "3", member("mine", "on"), 500);
    // The last two pages would answer normally, so a search that went on after the error would
    // show up as extra requests.
    serve_guild("9", "4", member("mine", "on"));
    serve_guild("9", "5", member("mine", "on"));
    EXPECT_EQ(failed_search(), http_status);
    EXPECT_EQ(site.gets.size(), 4u);  // the search page and three guild pages, no more
}

}  // namespace
