/*
 * Pins how drop-down labels map to server entries, by exact text with a fallback, and the order in
 * which the labels are listed.
 */
#include "lookup/server_table.h"

#include <gtest/gtest.h>

namespace {

struct label_case {
    std::string label;
    int number;
    std::string shop;
};

TEST(ServerTable, LabelsGiveTheirNumberAndShopNameAndAnythingElseTheFirstServer) {
    // The last four rows are near misses: empty, a shop name, a trailing space, a missing
    // syllable. Each must give number 1.
    const label_case cases[] = {
        {"모르반", 1, "Morvane"}, {"테사룬드", 0, "Tessarund"}, {"키르텐", 2, "Kirten"},
        {"", 1, "Morvane"},       {"Kirten", 1, "Morvane"},     {"키르텐 ", 1, "Morvane"},
        {"테사룬", 1, "Morvane"},
    };
    for (const label_case& c : cases) {
        SCOPED_TRACE(c.label);
        const lookup::server_entry& e = lookup::entry_for_label(c.label);
        EXPECT_EQ(e.community_number, c.number);
        EXPECT_EQ(e.shop_name, c.shop);
    }
}

TEST(ServerTable, LabelsComeInDropDownOrder) {
    const auto labels = lookup::server_values();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0], "모르반");
    EXPECT_EQ(labels[1], "테사룬드");
    EXPECT_EQ(labels[2], "키르텐");
}

}  // namespace
