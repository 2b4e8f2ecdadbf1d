#include "standin/character_data.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "standin/cp949.h"
#include "standin/servers.h"

namespace standin {
namespace {

constexpr std::size_t field_count = 11;

bool all_digits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string_view> split_tabs(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) return fields;
        line.remove_prefix(tab + 1);
    }
}

class line_error_maker {
  public:
    explicit line_error_maker(std::string_view source) : source_(source) {}
    std::runtime_error operator()(std::size_t line, const std::string& what) const {
        return std::runtime_error(std::string(source_) + ":" + std::to_string(line) + ": " + what);
    }

  private:
    std::string_view source_;
};

character_record parse_line(std::string_view line, std::size_t number,
                            const line_error_maker& error) {
    const std::vector<std::string_view> f = split_tabs(line);
    if (f.size() != field_count) {
        throw error(number, "expected " + std::to_string(field_count) +
                                " tab-separated fields, got " + std::to_string(f.size()));
    }
    character_record r;
    r.server_label = f[0];
    r.name = f[1];
    r.job = f[2];
    r.base_lv = f[3];
    r.job_lv = f[4];
    r.guild_name = f[5] == "-" ? "" : std::string(f[5]);
    r.guild_id = f[6] == "-" ? "" : std::string(f[6]);
    r.account_id = f[9];
    r.char_id = f[10];

    const server_info* server = server_by_label(r.server_label);
    if (server == nullptr) throw error(number, "unknown server \"" + r.server_label + "\"");
    if (r.name.empty() || r.job.empty() || r.account_id.empty()) {
        throw error(number, "name, job and account must not be empty");
    }
    if (!all_digits(r.base_lv) || !all_digits(r.job_lv)) {
        throw error(number, "levels must be digits");
    }
    if (!all_digits(r.char_id)) throw error(number, "char_id must be digits");
    if (r.guild_name.empty() != r.guild_id.empty()) {
        throw error(number, "guild and guild_id must both be '-' or both be given");
    }
    if (!r.guild_id.empty() && !all_digits(r.guild_id)) {
        throw error(number, "guild_id must be digits");
    }
    if (f[7] != "y" && f[7] != "n") throw error(number, "master must be 'y' or 'n'");
    r.guild_master = f[7] == "y";
    if (r.guild_master && r.guild_name.empty()) {
        throw error(number, "a master needs a guild");
    }
    if (f[8] != "on" && f[8] != "off") throw error(number, "online must be 'on' or 'off'");
    r.online = f[8] == "on";
    if (server->euc_kr && !(fits_cp949(r.name) && fits_cp949(r.job) && fits_cp949(r.guild_name) &&
                            fits_cp949(r.account_id))) {
        throw error(number, "text that windows-949 cannot hold, on a server answered in it");
    }
    return r;
}

struct guild_facts {
    std::string name;
    std::size_t first_line = 0;
    int masters = 0;
};

}  // namespace

std::vector<character_record> parse_characters(std::string_view text, std::string_view source) {
    const line_error_maker error(source);
    std::vector<character_record> records;
    std::set<std::pair<std::string, std::string>> names;  // (server, name)
    std::set<std::string> char_ids;
    std::map<std::pair<std::string, std::string>, guild_facts> guilds;  // (server, guild_id)

    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;

        character_record r = parse_line(line, number, error);
        if (!names.emplace(r.server_label, r.name).second) {
            throw error(number, "\"" + r.name + "\" is already on " + r.server_label);
        }
        if (!char_ids.insert(r.char_id).second) {
            throw error(number, "char_id " + r.char_id + " is already taken");
        }
        if (!r.guild_id.empty()) {
            auto [it, added] = guilds.try_emplace({r.server_label, r.guild_id});
            guild_facts& g = it->second;
            if (added) {
                g.name = r.guild_name;
                g.first_line = number;
            } else if (g.name != r.guild_name) {
                throw error(number, "guild " + r.guild_id + " is named \"" + g.name +
                                        "\" on line " + std::to_string(g.first_line));
            }
            if (r.guild_master && ++g.masters > 1) {
                throw error(number, "guild " + r.guild_id + " already has a master");
            }
        }
        records.push_back(std::move(r));
    }
    for (const auto& [key, g] : guilds) {
        if (g.masters == 0) throw error(g.first_line, "guild " + key.second + " has no master");
    }
    return records;
}

std::vector<character_record> load_characters(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::ostringstream contents;
    contents << in.rdbuf();
    return parse_characters(contents.str(), path);
}

}  // namespace standin
