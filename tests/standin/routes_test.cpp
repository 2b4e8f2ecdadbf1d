#include "standin/routes.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "page_reading.h"
#include "standin/character_data.h"

namespace {

using page_reading::between_all;
using page_reading::count;

// The real routes over the data file, on a free port of 127.0.0.1.
class StandinServer : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        records_ = new std::vector<standin::character_record>(
            standin::load_characters(ORLUMEN_STANDIN_DATA_FILE));
        server_ = new httplib::Server;
        standin::add_routes(*server_, *records_);
        port_ = server_->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = new std::thread([] { server_->listen_after_bind(); });
        for (int i = 0; i < 500 && !server_->is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(server_->is_running());
    }
    static void TearDownTestSuite() {
        server_->stop();
        thread_->join();
        delete thread_;
        delete server_;
        delete records_;
    }

    static httplib::Client client() {
        httplib::Client c("127.0.0.1", port_);
        c.set_url_encode(false);  // the paths below are already percent-encoded
        return c;
    }

    static httplib::Result post(const std::string& form) {
        return client().Post("/tarnivex_new/ajax.pmx", form, "application/x-www-form-urlencoded");
    }

    static inline std::vector<standin::character_record>* records_ = nullptr;
    static inline httplib::Server* server_ = nullptr;
    static inline std::thread* thread_ = nullptr;
    static inline int port_ = 0;
};

constexpr const char* search_path = "/community/character/HtmlResult.asp?gameServerNum=";
constexpr const char* search_tail = "&sortValue=&curPage=&jobCode=&minLevel=&maxLevel=";
constexpr const char* utf8_type = "text/html; charset=utf-8";
constexpr const char* euc_kr_type = "text/html; charset=euc-kr";

TEST_F(StandinServer, SearchPageDecodesTheNameAndAnswersInTheServersCharset) {
    // 바람 on 모르반, UTF-8.
    auto res =
        client().Get(std::string(search_path) + "1&characterName=%EB%B0%94%EB%9E%8C" + search_tail);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), utf8_type);
    EXPECT_EQ(count(res->body, "<section class=\"characterInfo\">"), 23u);

    // "달빛 기사" with %20 for the space.
    res = client().Get(std::string(search_path) +
                       "1&characterName=%EB%8B%AC%EB%B9%9B%20%EA%B8%B0%EC%82%AC" + search_tail);
    ASSERT_TRUE(res);
    EXPECT_EQ(between_all(res->body, "<h1>", "</h1>"), std::vector<std::string>{"달빛 기사"});

    // 산들 on 키르텐: windows-949 bytes of 산들바람, declared euc-kr, no UTF-8 left.
    res =
        client().Get(std::string(search_path) + "2&characterName=%EC%82%B0%EB%93%A4" + search_tail);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), euc_kr_type);
    EXPECT_EQ(count(res->body, "<h1>\xBB\xEA\xB5\xE9\xB9\xD9\xB6\xF7</h1>"), 1u);
    EXPECT_EQ(res->body.find("산들바람"), std::string::npos);
    EXPECT_NE(res->body.find("<meta charset=\"euc-kr\">"), std::string::npos);
}

TEST_F(StandinServer, GuildPageMarksTheMemberWhoseCodeIsAsked) {
    // 붉은달 on 키르텐, asked as 검은늑대 (char id 370201, code 743638).
    auto res = client().Get(
        "/community/character/HtmlGuildResult.asp?gameServerNum=2&GDID=3105&GID=743638");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), euc_kr_type);
    const auto mine = between_all(res->body, "<li class=\"member mine\">", "</li>");
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_NE(mine[0].find("\xB0\xCB\xC0\xBA\xB4\xC1\xB4\xEB"), std::string::npos);  // 검은늑대
    EXPECT_EQ(count(res->body, "<li class=\"guildMaster\">"), 1u);

    res = client().Get("/community/character/HtmlGuildResult.asp?gameServerNum=1&GDID=9999&GID=1");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(count(res->body, "<li"), 0u);
}

TEST_F(StandinServer, ShopEndpointReadsTheFormBody) {
    // "달빛 기사" form-encoded, the space as +.
    auto res = post(
        "func=is_char&gameNum=0011&serverName=Morvane&charName=%EB%8B%AC%EB%B9%9B+%EA%B8%B0%EC%82%"
        "AC");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), utf8_type);
    EXPECT_NE(res->body.find("<result><aid>ironwolf</aid><charid>150402</charid></result>"),
              std::string::npos);

    res = post("func=user_char&gameNum=0011&serverName=Kirten&aid=redfox");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), euc_kr_type);
    EXPECT_EQ(count(res->body, "<item>"), 5u);
    // 똠방각하 in windows-949, a syllable that plain EUC-KR lacks.
    EXPECT_NE(res->body.find("<value>370005</value><text>\x8C\x63\xB9\xE6\xB0\xA2\xC7\xCF</text>"),
              std::string::npos);

    const char* refused[] = {
        "func=del_char&gameNum=0011&serverName=Morvane&aid=redfox",
        "func=user_char&gameNum=0012&serverName=Morvane&aid=redfox",
        "gameNum=0011&serverName=Morvane&aid=redfox",
    };
    for (const char* form : refused) {
        res = post(form);
        ASSERT_TRUE(res) << form;
        EXPECT_EQ(res->status, 400) << form;
        EXPECT_EQ(res->body.find("<result>"), std::string::npos) << form;
    }
}

}  // namespace
