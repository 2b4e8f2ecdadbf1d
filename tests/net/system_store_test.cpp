// With no bundle given, a request trusts the system's store. Under Wine, whose Schannel would take
// any certificate, that is the store's roots as the request layer hands them to libcurl: an
// authority added to the current user's trusted roots is trusted, for the host names its
// certificates name, and one the store lacks is not. On Windows itself nothing is added here,
// and the test is skipped.
//
// The request layer reads the store once per process, at its first request: this program makes
// no request before the authority is in the store.

#include <gtest/gtest.h>

#include "net/http/web_request.h"
#include "net/net_failure.h"
#include "tests/net/user_root_store.h"
#include "tests/support/expect_failure.h"
#include "tests/support/local_server.h"
#include "tests/support/self_signed.h"
#include "tests/support/test_authority.h"

namespace {

void serve_hello(httplib::Server& s) {
    s.Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello", "text/plain");
    });
}

TEST(SystemStore, WithNoBundleTrustsTheAuthoritiesOfTheStoreOnly) {
    if (!test::running_under_wine()) GTEST_SKIP() << "Windows asks the user before adding a root";
    test::test_authority authority;
    const test::user_root added(authority.cert_file);

    const test::test_authority::issued good = authority.issue("DNS:localhost");
    {
        const test::local_server server(serve_hello, good.cert_file, good.key_file);
        const net::response r = net::get(server.url("/"));
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.text, "hello");
    }

    const test::self_signed stranger;  // right host, right time, not in the store
    struct row {
        const char* what;
        test::test_authority::issued cert;
    };
    const row rows[] = {
        {"not in the store", {stranger.cert_file, stranger.key_file}},
        {"another host name", authority.issue("DNS:elsewhere.invalid")},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const test::local_server server(serve_hello, r.cert.cert_file, r.cert.key_file);
        if (const auto f = test::expect_failure<net::failure>([&] { net::get(server.url("/")); })) {
            EXPECT_EQ(f->reason, net::failure_reason::certificate_not_trusted) << f->what();
        }
    }
}

}  // namespace
