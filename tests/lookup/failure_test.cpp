#include "lookup/failure.h"

#include <gtest/gtest.h>

#include <functional>

#include "lookup/account_lookup.h"
#include "lookup/character_search.h"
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

TEST(LookupFailure, EveryRequestFailureLeavesEachLookupWithItsOwnReasonAndText) {
    using lookup::failure_reason;
    struct row {
        net::failure_reason from;
        failure_reason to;
    };
    const row rows[] = {
        {net::failure_reason::could_not_connect, failure_reason::could_not_connect},
        {net::failure_reason::timed_out, failure_reason::timed_out},
        {net::failure_reason::certificate_not_trusted, failure_reason::certificate_not_trusted},
        {net::failure_reason::too_many_redirects, failure_reason::too_many_redirects},
        {net::failure_reason::redirect_refused, failure_reason::redirect_refused},
        {net::failure_reason::body_too_large, failure_reason::body_too_large},
        {net::failure_reason::transfer_broken, failure_reason::transfer_broken},
        {net::failure_reason::unreadable_page, failure_reason::unreadable_page},
    };
    const lookup::server_entry& server = lookup::server_table[0];
    using lookup_call = std::function<void(const lookup::fetcher&)>;
    const std::pair<const char*, lookup_call> lookups[] = {
        {"search",
         [&](const lookup::fetcher& f) {
             lookup::search_characters(server, "n", "http://community.test", f);
         }},
        {"account of character",
         [&](const lookup::fetcher& f) {
             lookup::account_of_character(server, "n", "http://shop.test", f);
         }},
        {"characters of account",
         [&](const lookup::fetcher& f) {
             lookup::characters_of_account(server, "a", "http://shop.test", f);
         }},
    };
    for (const auto& [what, run] : lookups) {
        for (const row& r : rows) {
            SCOPED_TRACE(std::string(what) + ", reason " +
                         std::to_string(static_cast<int>(r.from)));
            if (const auto f =
                    test::expect_failure<lookup::failure>([&] { run(failing_with(r.from)); })) {
                EXPECT_EQ(f->reason, r.to);
                EXPECT_STREQ(f->what(), "canned");
                EXPECT_EQ(f->status, 0);
            }
        }
    }
}

}  // namespace
