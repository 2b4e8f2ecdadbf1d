// Inputs that the fuzz targets found to break the decoder, kept small. Run under the sanitizer
// build, where a read past the body is a report.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "net/text_decoding.h"

namespace {

TEST(DecodingRegression, ABadPairAtTheEndIsReplacedWithoutReadingPastIt) {
    // glibc rejects this windows-949 pair only after consuming it; the body is a heap block of
    // exactly its size, so that a read past it is caught.
    const char bytes[] = "a\xA2\xE8";
    const std::size_t n = sizeof bytes - 1;
    const std::unique_ptr<char[]> body(new char[n]);
    std::memcpy(body.get(), bytes, n);
    EXPECT_EQ(net::decode_body({body.get(), n}, "text/html; charset=euc-kr"), "a\xEF\xBF\xBD");
}

TEST(DecodingRegression, ABadPairThatIconvConsumedLosesNothingAfterIt) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\xA2\xE8"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xA2\xE8\xB0\xA1", "\xEF\xBF\xBD\xEA\xB0\x80"},  // then 가
        {"\xA2\xE8\xA2\xE8"
         "z",
         "\xEF\xBF\xBD\xEF\xBF\xBD"
         "z"},
        {"x\x81\x20y", "x\xEF\xBF\xBD y"},  // a lead byte without its trail: only it goes
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(net::decode_body(bytes, "text/html; charset=euc-kr"), text);
    }
}

}  // namespace
