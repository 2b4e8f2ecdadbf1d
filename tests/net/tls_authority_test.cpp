// https through a test authority: what it issued for this host and time is trusted; a
// certificate it did not issue, one for another host and one out of date are not.

#include <gtest/gtest.h>

#include "net/http/web_request.h"
#include "net/net_failure.h"
#include "tests/support/expect_failure.h"
#include "tests/support/local_server.h"
#include "tests/support/self_signed.h"
#include "tests/support/test_authority.h"
#ifdef _WIN32
#include "user_root_store.h"
#endif

namespace {

constexpr long day = 24 * 3600;

void serve_hello(httplib::Server& s) {
    s.Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello", "text/plain");
    });
}

TEST(TlsAuthority, TrustsOnlyWhatItIssuedForThisHostAndTime) {
    test::test_authority authority;
    net::request_options trusting;
    trusting.ca_bundle = authority.cert_file;

    const test::test_authority::issued good = authority.issue("DNS:localhost");
    {
        const test::local_server server(serve_hello, good.cert_file, good.key_file);
        const net::response r = net::get(server.url("/"), trusting);
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.text, "hello");
    }

    const test::self_signed stranger;  // right host, right time, another issuer
    struct row {
        const char* what;
        test::test_authority::issued cert;
    };
    const row rows[] = {
        {"self-signed", {stranger.cert_file, stranger.key_file}},
        {"another host name", authority.issue("DNS:elsewhere.invalid")},
        {"expired", authority.issue("DNS:localhost", -2 * day, -day)},
        {"not yet valid", authority.issue("DNS:localhost", day, 2 * day)},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const test::local_server server(serve_hello, r.cert.cert_file, r.cert.key_file);
        if (const auto f =
                test::expect_failure<net::failure>([&] { net::get(server.url("/"), trusting); })) {
            EXPECT_EQ(f->reason, net::failure_reason::certificate_not_trusted) << f->what();
        }
    }
}

}  // namespace

// A bundle may hold an intermediate authority without the root above it: what it holds ends the
// chain, on every platform.
TEST(TlsAuthority, TrustsAnIntermediateAuthorityOfTheBundleWithoutItsRoot) {
#ifdef _WIN32
    // libcurl asks Windows (8 and later) to take an authority of the bundle as the end of a chain;
    // Wine's chain engine does not, and reports the chain partial.
    if (test::running_under_wine())
        GTEST_SKIP() << "Wine's chain engine ends chains only at a root";
#endif
    const test::test_authority root;
    test::test_authority intermediate(&root);
    const test::test_authority::issued leaf = intermediate.issue("DNS:localhost");
    net::request_options trusting;
    trusting.ca_bundle = intermediate.cert_file;  // not the root's
    const test::local_server server(serve_hello, leaf.cert_file, leaf.key_file);
    const net::response r = net::get(server.url("/"), trusting);
    EXPECT_EQ(r.text, "hello");
}
