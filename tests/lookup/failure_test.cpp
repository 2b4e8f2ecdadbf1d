/*
 * Checks that a failure thrown by the request layer comes out of the character search and of both
 * account lookups as the same net::failure, reason and text unchanged. No network is involved:
 * each lookup runs against a site whose fetcher throws the chosen reason. The fetcher can also
 * answer one exact URL, which lets the search get past its first page and fail on the guild page
 * instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "lookup/account_lookup.h"
#include "lookup/character_search.h"
#include "net/net_failure.h"
#include "tests/support/expect_failure.h"

namespace {

// A fetcher whose every request fails with the given reason of the request layer, but a GET of
// `answered`, which gets `page`.
lookup::fetcher failing_with(net::failure_reason why, const std::string& answered = {},
                             const std::string& page = {}) {
    // Both functions capture by value because they are called after this function's arguments are
    // gone. With `answered` left empty no request is answered.
    return {
        [=](const std::string& url) -> net::response {
            if (!answered.empty() && url == answered) return {200, page};
            throw net::failure(why, "canned");
        },
        [why](const std::string&, const std::string&, const std::string&,
              const std::string&) -> net::response { throw net::failure(why, "canned"); },
    };
}

TEST(LookupFailure, EveryRequestFailurePassesThroughEachLookupAsItWas) {
    using net::failure_reason;
    const failure_reason reasons[] = {
        failure_reason::could_not_connect,       failure_reason::timed_out,
        failure_reason::certificate_not_trusted, failure_reason::too_many_redirects,
        failure_reason::redirect_refused,        failure_reason::body_too_large,
        failure_reason::transfer_broken,         failure_reason::unreadable_page,
    };
    // The answered URL is built from this entry and `community`, and the lookups are given the
    // same two. If they differed, the fetcher's exact match would miss and the guild row would
    // fail on the search page already, yet still pass.
    const lookup::server_entry& server = lookup::server_table[0];
    const std::string community = "http://community.test";
    // A search page of one character in a guild: the search goes on to the guild page's request.
    const std::string search_url = lookup::search_page_url(community, server.community_number, "n");
    const std::string in_a_guild =
        "<section class=\"characterInfo\"><h1>n</h1><dd>a</dd><dd>b</dd><dd>[<a "
        "href=\"#guild-1\" onclick=\"f('1',2);\">g</a>]</dd><em>1</em><em>2</em><em>3</em>"
        "</section>";
    using lookup_call = std::function<void(const lookup::site&)>;
    const auto search = [&](const lookup::site& s) { lookup::search_characters(s, server, "n"); };
    const struct {
        const char* what;
        lookup_call run;
        std::string answered, page;  // the one GET that is answered, and with what
    } lookups[] = {
        {"search page", search, "", ""},
        {"a guild page of the search", search, search_url, in_a_guild},
        {"account of character",
         [&](const lookup::site& s) { lookup::account_of_character(s, server, "n"); }, "", ""},
        {"characters of account",
         [&](const lookup::site& s) { lookup::characters_of_account(s, server, "a"); }, "", ""},
    };
    for (const auto& [what, run, answered, page] : lookups) {
        for (const failure_reason why : reasons) {
            SCOPED_TRACE(std::string(what) + ", reason " + std::to_string(static_cast<int>(why)));
            const lookup::site failing{community,
                                       "http://shop.test",
                                       failing_with(why, answered, page),
                                       net::no_deadline,
                                       {}};
            // Comparing the text as well as the reason catches a lookup that catches the failure
            // and throws a new one with the same reason.
            if (const auto f = test::expect_failure<net::failure>([&] { run(failing); })) {
                EXPECT_EQ(f->reason, why);
                EXPECT_STREQ(f->what(), "canned");
            }
        }
    }
}

}  // namespace
