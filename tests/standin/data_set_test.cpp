#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "standin/character_data.h"
#include "standin/servers.h"
#include "tests/support/expect_failure.h"

namespace {

using standin::character_record;

const std::vector<character_record>& data_set() {
    static const std::vector<character_record> records =
        standin::load_characters(ORLUMEN_STANDIN_DATA_FILE);
    return records;
}

TEST(DataSet, CoversWhatTheDemoAndTheIntegrationTestsNeed) {
    const auto& records = data_set();
    for (const standin::server_info& server : standin::servers) {
        SCOPED_TRACE(std::string(server.label));
        std::map<std::string, int> guild_sizes;
        std::map<std::string, int> account_sizes;
        int masters = 0;
        int without_guild = 0;
        for (const character_record& r : records) {
            if (r.server_label != server.label) continue;
            ++account_sizes[r.account_id];
            if (r.guild_id.empty()) {
                ++without_guild;
            } else {
                ++guild_sizes[r.guild_id];
                masters += r.guild_master ? 1 : 0;
            }
        }
        EXPECT_GE(without_guild, 2);
        EXPECT_GE(masters, 1);
        bool guild_with_members = false;
        for (const auto& [id, size] : guild_sizes) guild_with_members |= size >= 3;
        EXPECT_TRUE(guild_with_members) << "a guild with a master and at least two members";
        bool several = false;
        for (const auto& [id, size] : account_sizes) several |= size >= 3 && size <= 15;
        EXPECT_TRUE(several) << "an account with 3 to 15 characters";
    }

    int wind = 0;
    const character_record* first_wind = nullptr;
    bool name_with_space = false;
    for (const character_record& r : records) {
        name_with_space |= r.name.find(' ') != std::string::npos;
        if (r.server_label == "모르반" && r.name.find("바람") != std::string::npos) {
            ++wind;
            if (first_wind == nullptr) first_wind = &r;
        }
    }
    EXPECT_GT(wind, 20) << "more than 20 matches for 바람 on 모르반";
    ASSERT_NE(first_wind, nullptr);
    EXPECT_TRUE(first_wind->guild_id.empty()) << "the first 바람 match shows its own status";
    EXPECT_TRUE(name_with_space);
}

TEST(DataSet, ReadsEachFieldOfALine) {
    const auto records = standin::parse_characters(
        "# heading\r\n"
        "\n"
        "키르텐\t옛 성터\t팔라딘\t88\t50\t-\t-\tn\ton\tstargazer\t370104\r\n"
        "모르반\t검은늑대\t로드 나이트\t99\t70\t은빛날개\t1021\ty\toff\tironwolf\t150401",
        "sample");
    ASSERT_EQ(records.size(), 2u);
    const character_record& a = records[0];
    EXPECT_EQ(a.server_label, "키르텐");
    EXPECT_EQ(a.name, "옛 성터");
    EXPECT_EQ(a.job, "팔라딘");
    EXPECT_EQ(a.base_lv, "88");
    EXPECT_EQ(a.job_lv, "50");
    EXPECT_EQ(a.guild_name, "");
    EXPECT_EQ(a.guild_id, "");
    EXPECT_FALSE(a.guild_master);
    EXPECT_TRUE(a.online);
    EXPECT_EQ(a.account_id, "stargazer");
    EXPECT_EQ(a.char_id, "370104");
    const character_record& b = records[1];
    EXPECT_EQ(b.guild_name, "은빛날개");
    EXPECT_EQ(b.guild_id, "1021");
    EXPECT_TRUE(b.guild_master);
    EXPECT_FALSE(b.online);
}

struct bad_case {
    const char* what;
    std::string lines;  // after a valid first line
    std::string message;
};

TEST(DataSet, RejectsMalformedOrInconsistentLinesNamingTheLine) {
    const std::string good =
        "모르반\t검은늑대\t로드 나이트\t99\t70\t은빛날개\t1021\ty\ton\tironwolf\t150401\n";
    const bad_case cases[] = {
        {"ten fields", "모르반\t가\t검사\t1\t1\t-\t-\tn\ton\tacc", "sample:2: expected 11"},
        {"unknown server", "우주\t가\t검사\t1\t1\t-\t-\tn\ton\tacc\t1", "sample:2: unknown server"},
        {"level not digits", "모르반\t가\t검사\t9x\t1\t-\t-\tn\ton\tacc\t1", "sample:2: levels"},
        {"char id not digits", "모르반\t가\t검사\t1\t1\t-\t-\tn\ton\tacc\t1a", "sample:2: char_id"},
        {"guild without id", "모르반\t가\t검사\t1\t1\t길드\t-\tn\ton\tacc\t1", "sample:2: guild"},
        {"master without guild", "모르반\t가\t검사\t1\t1\t-\t-\ty\ton\tacc\t1",
         "sample:2: a master"},
        {"bad online flag", "모르반\t가\t검사\t1\t1\t-\t-\tn\tyes\tacc\t1", "sample:2: online"},
        {"name twice on a server", "모르반\t검은늑대\t검사\t1\t1\t-\t-\tn\ton\tacc\t1",
         "sample:2: \"검은늑대\" is already"},
        {"char id twice", "키르텐\t가\t검사\t1\t1\t-\t-\tn\ton\tacc\t150401",
         "sample:2: char_id 150401"},
        {"guild renamed", "모르반\t가\t검사\t1\t1\t금빛날개\t1021\tn\ton\tacc\t1",
         "sample:2: guild 1021 is named"},
        {"second master", "모르반\t가\t검사\t1\t1\t은빛날개\t1021\ty\ton\tacc\t1",
         "sample:2: guild 1021 already has a master"},
        {"guild without master", "\n테사룬드\t가\t검사\t1\t1\t서리검\t2040\tn\ton\tacc\t1",
         "sample:3: guild 2040 has no master"},
        {"name windows-949 lacks", "키르텐\t가😀\t검사\t1\t1\t-\t-\tn\ton\tacc\t1",
         "sample:2: text"},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.what);
        if (const auto e = test::expect_failure<std::runtime_error>(
                [&] { return standin::parse_characters(good + c.lines, "sample").size(); })) {
            EXPECT_NE(std::string(e->what()).find(c.message), std::string::npos) << e->what();
        }
    }
    // The same name and guild number on another server are another character and guild.
    EXPECT_EQ(
        standin::parse_characters(
            good + "키르텐\t검은늑대\t나이트\t80\t48\t붉은달\t1021\ty\toff\tironwolf\t370201\n",
            "sample")
            .size(),
        2u);
}

TEST(DataSet, MissingFileIsAnError) {
    EXPECT_THROW(standin::load_characters("/nonexistent/characters.tsv"), std::runtime_error);
}

}  // namespace
