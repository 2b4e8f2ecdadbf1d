#include "lookup/c_code.h"

#include "net/text/code_points.h"

namespace lookup {

std::string make_c_code(std::string_view character_id) {
    static constexpr std::string_view from = "1234567890";
    static constexpr std::string_view to = "8670124953";
    std::string mapped(character_id);
    for (char& c : mapped) {
        // Only ASCII digits map; bytes of multi-byte characters are never in "0".."9".
        if (const auto at = from.find(c); at != std::string_view::npos) c = to[at];
    }
    namespace cp = net::code_points;
    const std::size_t n = cp::length(mapped);
    const std::size_t head = n > 3 ? n - 3 : 0;
    return cp::slice(mapped, 0, head) + "-" + cp::slice(mapped, head);
}

}  // namespace lookup
