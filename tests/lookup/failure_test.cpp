#include <gtest/gtest.h>

#include <functional>

#include "lookup/account_lookup.h"
#include "lookup/character_search.h"
#include "net/net_failure.h"
#include "tests/support/expect_failure.h"

namespace {

// A fetcher whose every request fails with the given reason of the request layer.
lookup::fetcher failing_with(net::failure_reason why) {
    return {
        [why](const std::string&) -> net::response { throw net::failure(why, "canned"); },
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
    const lookup::server_entry& server = lookup::server_table[0];
    using lookup_call = std::function<void(const lookup::site&)>;
    const std::pair<const char*, lookup_call> lookups[] = {
        {"search", [&](const lookup::site& s) { lookup::search_characters(s, server, "n"); }},
        {"account of character",
         [&](const lookup::site& s) { lookup::account_of_character(s, server, "n"); }},
        {"characters of account",
         [&](const lookup::site& s) { lookup::characters_of_account(s, server, "a"); }},
    };
    for (const auto& [what, run] : lookups) {
        for (const failure_reason why : reasons) {
            SCOPED_TRACE(std::string(what) + ", reason " + std::to_string(static_cast<int>(why)));
            const lookup::site failing{"http://community.test",
                                       "http://shop.test",
                                       failing_with(why),
                                       net::no_deadline,
                                       {}};
            if (const auto f = test::expect_failure<net::failure>([&] { run(failing); })) {
                EXPECT_EQ(f->reason, why);
                EXPECT_STREQ(f->what(), "canned");
            }
        }
    }
}

}  // namespace
