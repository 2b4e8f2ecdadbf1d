#include "bench/bench_data.h"

#include <cstdio>

namespace bench {
namespace {

constexpr int guilds = 5;
constexpr int members_per_guild = 20;  // of whom found_characters / guilds are found by the search

std::string two_digits(int n) {
    char digits[12];
    std::snprintf(digits, sizeof digits, "%02d", n);
    return digits;
}

standin::character_record character(const std::string& name, int id) {
    standin::character_record r;
    r.server_label = std::string(server.label);
    r.name = name;
    r.job = id % 2 == 0 ? "하이 프리스트" : "로드 나이트";
    r.base_lv = std::to_string(80 + id % 20);
    r.job_lv = std::to_string(40 + id % 30);
    r.online = id % 3 != 0;
    r.account_id = "acct" + std::to_string(id);
    r.char_id = std::to_string(700000 + id);
    return r;
}

std::vector<standin::character_record> make_records() {
    std::vector<standin::character_record> out;
    int id = 0;
    for (int g = 0; g < guilds; ++g) {
        for (int m = 0; m < members_per_guild; ++m) {
            const bool found = m < found_characters / guilds;
            ++id;
            standin::character_record r = character(
                found ? search_name + two_digits(g * 10 + m) : "길드원" + two_digits(id), id);
            r.guild_name = "길드" + std::to_string(g + 1);
            r.guild_id = std::to_string(1000 + g);
            r.guild_master = m == members_per_guild - 1;  // the master is not among those found
            out.push_back(std::move(r));
        }
    }
    for (int a = 0; a < account_characters; ++a) {
        ++id;
        standin::character_record r = character("계정캐릭" + two_digits(a), id);
        r.account_id = account_id;
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace

const std::vector<standin::character_record>& records() {
    static const std::vector<standin::character_record> all = make_records();
    return all;
}

}  // namespace bench
