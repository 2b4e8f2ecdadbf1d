#include "net/http/url_encoding.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(UrlEncoding, EncodesEveryByteButTheUnreservedOnes) {
    struct row {
        std::string value, percent, form;
    };
    const row rows[] = {
        {"AZaz09-._~", "AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b", "a+b"},
        {"한", "%ED%95%9C", "%ED%95%9C"},  // UTF-8 bytes, upper-case hex
        {"&=+#%/?", "%26%3D%2B%23%25%2F%3F", "%26%3D%2B%23%25%2F%3F"},
        {"*'()!:@,;$", "%2A%27%28%29%21%3A%40%2C%3B%24", "%2A%27%28%29%21%3A%40%2C%3B%24"},
        {"\0\x7F\xFF"s, "%00%7F%FF", "%00%7F%FF"},
        {"", "", ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(net::percent_encode(r.value), r.percent);
        EXPECT_EQ(net::form_encode(r.value), r.form);
    }
}

TEST(UrlEncoding, JoinsEncodedPairsInTheGivenOrder) {
    const net::fields pairs = {{"z name", "a&b=c"}, {"이름", "x+y"}, {"a", ""}};
    EXPECT_EQ(net::query_string(pairs), "z%20name=a%26b%3Dc&%EC%9D%B4%EB%A6%84=x%2By&a=");
    EXPECT_EQ(net::form_body(pairs), "z+name=a%26b%3Dc&%EC%9D%B4%EB%A6%84=x%2By&a=");
    EXPECT_EQ(net::query_string({}), "");
}

}  // namespace
