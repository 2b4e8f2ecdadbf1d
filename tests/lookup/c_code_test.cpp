#include "lookup/c_code.h"

#include <gtest/gtest.h>

namespace {

TEST(CCode, MapsDigitsAndPutsTheHyphenBeforeTheLastThreeCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"123456", "867-012"},
        {"1234567890", "8670124-953"},
        {"1234", "8-670"},
        {"123", "-867"},
        {"12", "-86"},
        {"", "-"},
        {"A1234", "A8-670"},
        {"00x9", "3-3x5"},
        {"١٢٣٤", "١-٢٣٤"},          // Arabic-Indic digits are not ASCII digits and pass unchanged
        {"가나다라", "가-나다라"},  // three code points, not three bytes
        {"12😀34", "86-😀70"},
    };
    for (const auto& [id, code] : cases) {
        SCOPED_TRACE(id);
        EXPECT_EQ(lookup::make_c_code(id), code);
    }
}

}  // namespace
