#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lookup {

// One game server, named three ways: its drop-down label, the community site's number and the
// shop endpoint's name.
struct server_entry {
    std::string_view label;
    int community_number;
    std::string_view shop_name;
};

// The servers in drop-down order; the first is selected at start.
inline constexpr std::array<server_entry, 3> server_table{{
    {"모르반", 1, "Morvane"},
    {"테사룬드", 0, "Tessarund"},
    {"키르텐", 2, "Kirten"},
}};

// The labels in drop-down order.
std::array<std::string_view, 3> server_values();

// The entry for the drop-down's current text; any text that is not the second or third label
// gives the first entry.
const server_entry& entry_for_label(std::string_view label);

}  // namespace lookup
