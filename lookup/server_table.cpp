#include "lookup/server_table.h"

namespace lookup {

namespace {

// A repeated label would leave every entry after the first with that label unreachable.
constexpr bool labels_distinct() {
    for (std::size_t i = 0; i < server_table.size(); ++i) {
        for (std::size_t j = i + 1; j < server_table.size(); ++j) {
            if (server_table[i].label == server_table[j].label) return false;
        }
    }
    return true;
}
static_assert(labels_distinct(), "every server needs a label of its own");

}  // namespace

std::vector<std::string_view> server_values() {
    std::vector<std::string_view> labels;
    labels.reserve(server_table.size());
    for (const server_entry& entry : server_table) labels.push_back(entry.label);
    return labels;
}

const server_entry& entry_for_label(std::string_view label) {
    for (const server_entry& entry : server_table) {
        if (entry.label == label) return entry;
    }
    return server_table.front();
}

}  // namespace lookup
