#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace lookup {

// One game server, named three ways: its drop-down label, the community site's number and the
// shop endpoint's name.
struct server_entry {
    std::string_view label;
    int community_number;
    std::string_view shop_name;
};

// The servers in drop-down order, one line each; the first is selected at start and is the
// fallback for a label that names no server.
inline constexpr std::array server_table{
    server_entry{"모르반", 1, "Morvane"},
    server_entry{"테사룬드", 0, "Tessarund"},
    server_entry{"키르텐", 2, "Kirten"},
};

// The labels in drop-down order.
std::vector<std::string_view> server_values();

// The entry whose label is exactly the drop-down's current text; any other text gives the first
// entry.
const server_entry& entry_for_label(std::string_view label);

}  // namespace lookup
