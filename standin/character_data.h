#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace standin {

// One line of the data file. Levels and ids stay text, as the pages show them.
struct character_record {
    std::string server_label;
    std::string name;
    std::string job;
    std::string base_lv;
    std::string job_lv;
    std::string guild_name;  // empty: not in a guild
    std::string guild_id;    // empty exactly when guild_name is
    bool guild_master = false;
    bool online = false;
    std::string account_id;
    std::string char_id;
};

// Reads the tab-separated data set (format in characters.tsv's heading). Throws
// std::runtime_error naming "SOURCE:LINE" for a malformed line or an inconsistent data set: wrong
// field count, unknown server, non-digit level or id, a name twice on one server, a char id
// twice, a guild with two names or not exactly one master, text that a windows-949 server
// cannot send.
std::vector<character_record> parse_characters(std::string_view text, std::string_view source);

// parse_characters over the file's contents; throws std::runtime_error if it cannot be read.
std::vector<character_record> load_characters(const std::string& path);

}  // namespace standin
