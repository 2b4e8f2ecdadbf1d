/*
 * Checks the shop lookups against canned answers: the form bodies they post, the fields they read
 * back and the failures they raise. Each canned_site gets its post_answer before a lookup runs,
 * and the request it recorded in posts can be compared afterwards. An answer is judged by its
 * elements and not by its status, so a complete 500 is read while an incomplete 200 ends in an
 * unreadable_page failure.
 */
#include "lookup/account_lookup.h"

#include <gtest/gtest.h>

#include "canned_site.h"
#include "net/net_failure.h"
#include "tests/support/expect_failure.h"

namespace {

using net::failure_reason;

const std::string shop = "https://shop.test";
const std::string user_agent =
    "User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/85.0.4183.121 Safari/537.36";

TEST(ShopForms, FieldsInOrderAndFormEncoded) {
    const auto& first = lookup::server_table[0];
    const auto& third = lookup::server_table[2];
    EXPECT_EQ(lookup::user_char_body(first, "777"),
              "func=user_char&gameNum=0011&serverName=Morvane&aid=777");
    // The space turns into a plus sign, the ampersand into %26 so that it can't pass for a field
    // separator, and a Hangul syllable into its three UTF-8 bytes, such as 바 into %EB%B0%94.
    EXPECT_EQ(
        lookup::is_char_body(third, "바람 & 비"),
        "func=is_char&gameNum=0011&serverName=Kirten&charName=%EB%B0%94%EB%9E%8C+%26+%EB%B9%84");
    // A typed account ID goes out exactly as typed, spaces and all.
    EXPECT_EQ(lookup::user_char_body(first, " 7 7~-._*"),
              "func=user_char&gameNum=0011&serverName=Morvane&aid=+7+7~-._%2A");
    EXPECT_EQ(lookup::user_char_body(first, ""),
              "func=user_char&gameNum=0011&serverName=Morvane&aid=");
}

TEST(AccountOfCharacter, PostsTheQuestionWithTheBrowserHeaderAndReadsTheAid) {
    canned_site site;
    site.post_answer = {200, "<result><aid>123abc</aid><charid>150001</charid></result>"};
    const auto& second = lookup::server_table[1];
    EXPECT_EQ(lookup::account_of_character(site.at(shop), second, "용사"), "123abc");
    ASSERT_EQ(site.posts.size(), 1u);
    EXPECT_EQ(site.posts[0].url, shop + "/tarnivex_new/ajax.pmx");
    EXPECT_EQ(site.posts[0].body,
              "func=is_char&gameNum=0011&serverName=Tessarund&charName=%EC%9A%A9%EC%82%AC");
    EXPECT_EQ(site.posts[0].content_type, "application/x-www-form-urlencoded");
    EXPECT_EQ(site.posts[0].extra_header, user_agent);
}

TEST(AccountOfCharacter, AnswersWithoutAidOrCharidFailAndTheStatusIsNotLookedAt) {
    struct answer_case {
        const char* what;
        net::response answer;
        const char* aid;  // nullptr: the lookup fails
    };
    // A nullptr aid expects a failure, while an empty string expects success with an empty account
    // ID. The charid has to be present, but its text doesn't matter: an empty charid element is
    // enough.
    const answer_case cases[] = {
        {"an error status is read all the same", {500, "<aid>9</aid><charid>1</charid>"}, "9"},
        {"an empty aid", {200, "<result><aid></aid><charid>1</charid></result>"}, ""},
        {"the first aid counts", {200, "<aid>1</aid><aid>2</aid><charid/>"}, "1"},
        {"aid text is kept as it is", {200, "<aid> 7 7 </aid><charid>1</charid>"}, " 7 7 "},
        {"no charid", {200, "<result><aid>9</aid></result>"}, nullptr},
        {"no aid", {200, "<result><charid>1</charid></result>"}, nullptr},
        {"an error answer", {200, "<result><error>없는 캐릭터</error></result>"}, nullptr},
        {"an empty answer", {200, ""}, nullptr},
    };
    for (const answer_case& c : cases) {
        SCOPED_TRACE(c.what);
        canned_site site;
        site.post_answer = c.answer;
        if (c.aid) {
            EXPECT_EQ(lookup::account_of_character(site.at(shop), lookup::server_table[0], "x"),
                      c.aid);
        } else {
            if (const auto f = test::expect_failure<net::failure>([&] {
                    lookup::account_of_character(site.at(shop), lookup::server_table[0], "x");
                })) {
                EXPECT_EQ(f->reason, failure_reason::unreadable_page);
            }
        }
    }
}

TEST(CharactersOfAccount, EveryItemInOrderWithItsCCodeAndTheAccountIdAsGiven) {
    canned_site site;
    // The second item has its text ahead of its value, so the two must be found by element name
    // and not by position.
    site.post_answer = {200,
                        "<result><item><value>123456</value><text>바람검객</text></item>"
                        "<item><text>둘째</text><value>1234</value></item>"
                        "<item><value>12</value><text>셋 째</text></item></result>"};
    const lookup::account_result rows =
        lookup::characters_of_account(site.at(shop), lookup::server_table[0], " 777");
    ASSERT_EQ(rows.size(), 3u);
    // Digits are mapped one by one and the hyphen goes before the last three characters: 1234 maps
    // to 8670 and becomes 8-670, while 12 maps to 86 and has the hyphen in front.
    const std::pair<const char*, const char*> expected[] = {
        {"바람검객", "867-012"}, {"둘째", "8-670"}, {"셋 째", "-86"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].account_c_name, expected[i].first);
        EXPECT_EQ(rows[i].account_c_code, expected[i].second);
        EXPECT_EQ(rows[i].account_aid, " 777");
    }
    // The leading space is a plus sign in the request alone; the rows above carry the ID
    // unencoded.
    EXPECT_EQ(site.posts.at(0).body, "func=user_char&gameNum=0011&serverName=Morvane&aid=+777");
    EXPECT_EQ(site.posts.at(0).extra_header, user_agent);
}

TEST(CharactersOfAccount, NoItemsIsAnEmptyListAndAnIncompleteItemFails) {
    canned_site site;
    // A page with no item gives an empty list even at status 404, since nothing in it is
    // incomplete.
    site.post_answer = {404, "<html><body>Not Found</body></html>"};
    EXPECT_TRUE(lookup::characters_of_account(site.at(shop), lookup::server_table[0], "").empty());

    // The last answer begins with a complete item, yet the empty one after it fails the whole
    // lookup instead of giving a partial list.
    for (const char* answer : {"<item><value>1</value></item>", "<item><text>a</text></item>",
                               "<item><value>1</value><text>a</text></item><item></item>"}) {
        SCOPED_TRACE(answer);
        site.post_answer = {200, answer};
        if (const auto f = test::expect_failure<net::failure>([&] {
                lookup::characters_of_account(site.at(shop), lookup::server_table[0], "1");
            })) {
            EXPECT_EQ(f->reason, failure_reason::unreadable_page);
        }
    }
}

}  // namespace
