#include "standin/servers.h"

#include <string>

namespace standin {

const server_info* server_by_label(std::string_view label) {
    for (const server_info& s : servers) {
        if (s.label == label) return &s;
    }
    return nullptr;
}

const server_info* server_by_number(std::string_view number_text) {
    for (const server_info& s : servers) {
        if (std::to_string(s.number) == number_text) return &s;
    }
    return nullptr;
}

const server_info* server_by_shop_name(std::string_view shop_name) {
    for (const server_info& s : servers) {
        if (s.shop_name == shop_name) return &s;
    }
    return nullptr;
}

}  // namespace standin
