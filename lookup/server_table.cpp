#include "lookup/server_table.h"

namespace lookup {

std::array<std::string_view, 3> server_values() {
    return {server_table[0].label, server_table[1].label, server_table[2].label};
}

const server_entry& entry_for_label(std::string_view label) {
    // Only the second and third labels are matched; everything else is the first server.
    if (label == server_table[1].label) return server_table[1];
    if (label == server_table[2].label) return server_table[2];
    return server_table[0];
}

}  // namespace lookup
