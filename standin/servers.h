#pragma once

#include <array>
#include <string_view>

namespace standin {

// One game server as the two endpoints name it: the community site by number, the shop by an
// ASCII name. Answers about a server with euc_kr set are sent as windows-949 bytes.
struct server_info {
    std::string_view label;
    int number;
    std::string_view shop_name;
    bool euc_kr;
};

inline constexpr std::array<server_info, 3> servers{{
    {"모르반", 1, "Morvane", false},
    {"테사룬드", 0, "Tessarund", false},
    {"키르텐", 2, "Kirten", true},
}};

// Each returns nullptr for a value that names no server. The number is the decimal text of a
// query value ("1"), nothing else around it.
const server_info* server_by_label(std::string_view label);
const server_info* server_by_number(std::string_view number_text);
const server_info* server_by_shop_name(std::string_view shop_name);

}  // namespace standin
