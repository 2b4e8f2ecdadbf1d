#include "net/http/web_request.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "net/http/url_encoding.h"
#include "net/net_failure.h"
#include "tests/support/expect_failure.h"
#include "tests/support/gzip.h"
#include "tests/support/local_server.h"
#include "tests/support/raw_server.h"
#include "tests/support/self_signed.h"
#include "tests/support/socket.h"
#ifdef _WIN32
#include "user_root_store.h"
#endif

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

// Values that every encoding step could get wrong.
const net::fields awkward = {{"name", "홍 길동"}, {"q", "a&b=c+d#e%f/g"}};

// What the handlers saw, read by the test after the request returned.
struct seen {
    std::mutex lock;
    std::vector<httplib::Request> requests;
    void add(const httplib::Request& r) {
        const std::lock_guard<std::mutex> guard(lock);
        requests.push_back(r);
    }
};

class WebRequest : public testing::Test {
  protected:
    seen log;
    test::local_server server{[this](httplib::Server& s) {
        s.Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            log.add(req);
            res.set_content("ok", "text/plain");
        });
        s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            log.add(req);
            res.set_content("ok", "text/plain");
        });
        s.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/landed", 302);
        });
        s.Get("/landed", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("landed", "text/plain");
        });
        s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status page", "text/html");
        });
        s.Get("/cookie", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "session=abc; Path=/");
            res.set_redirect("/echo", 302);
        });
        s.Get("/korean", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("\x8C\x63\xC7\xD1", "text/html; charset=euc-kr");  // 똠한 in CP949
        });
        s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(2500ms);
            res.set_content("late", "text/plain");
        });
        s.Get("/gzip", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(test::gzip(std::string(5000, 'z') + "한"), "text/plain; charset=utf-8");
        });
    }};
};

TEST_F(WebRequest, SendsTheQueryStringExactlyAsEncoded) {
    const net::response r = net::get(server.url("/echo?" + net::query_string(awkward)));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.text, "ok");
    ASSERT_EQ(log.requests.size(), 1u);
    const httplib::Request& req = log.requests[0];
    EXPECT_EQ(req.target, "/echo?name=%ED%99%8D%20%EA%B8%B8%EB%8F%99&q=a%26b%3Dc%2Bd%23e%25f%2Fg");
    EXPECT_EQ(req.get_param_value("name"), "홍 길동");
    EXPECT_EQ(req.get_param_value("q"), "a&b=c+d#e%f/g");
}

TEST_F(WebRequest, PostsTheBodyWithItsHeadersAndNoExpect) {
    struct row {
        std::string content_type, body;
    };
    const row rows[] = {
        {"application/x-www-form-urlencoded", net::form_body(awkward)},
        // Past a megabyte libcurl would ask for 100-continue on its own.
        {"application/octet-stream", std::string(3 << 20, 'p')},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.content_type);
        log.requests.clear();
        const net::response got = net::post(server.url("/echo"), r.body, r.content_type,
                                            "X-Requested-With: XMLHttpRequest");
        EXPECT_EQ(got.status, 200);
        ASSERT_EQ(log.requests.size(), 1u);
        const httplib::Request& req = log.requests[0];
        EXPECT_EQ(req.body, r.body);
        EXPECT_EQ(req.get_header_value("Content-Type"), r.content_type);
        EXPECT_EQ(req.get_header_value("X-Requested-With"), "XMLHttpRequest");
        EXPECT_FALSE(req.has_header("Expect"));
    }
    EXPECT_EQ(net::form_body(awkward),
              "name=%ED%99%8D+%EA%B8%B8%EB%8F%99&q=a%26b%3Dc%2Bd%23e%25f%2Fg");
}

TEST_F(WebRequest, ReturnsTheFinalStatusAndDecodedText) {
    struct row {
        std::string path;
        long status;
        std::string text;
    };
    const row rows[] = {
        {"/moved", 200, "landed"},
        {"/status/404", 404, "status page"},
        {"/status/503", 503, "status page"},
        {"/korean", 200, "똠한"},
        {"/gzip", 200, std::string(5000, 'z') + "한"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.path);
        const net::response got = net::get(server.url(r.path));
        EXPECT_EQ(got.status, r.status);
        EXPECT_EQ(got.text, r.text);
    }
}

TEST_F(WebRequest, HandsTheThreadBackWhileItWaitsAndStopsWhenAsked) {
    int turns = 0;
    const net::response r =
        net::get(server.url("/slow"), {}, net::no_deadline, [&] { return ++turns > 0; });
    EXPECT_EQ(r.text, "late");
    // 2.5 s of waiting in slices of 10 ms: many turns, however loaded the machine.
    EXPECT_GT(turns, 10);

    const auto start = net::clock::now();
    const auto stopped = test::expect_failure<net::failure>([&] {
        net::get(server.url("/slow"), {}, net::no_deadline,
                 [&] { return net::clock::now() - start < 200ms; });
    });
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->reason, net::failure_reason::stopped) << stopped->what();
    EXPECT_LT(net::clock::now() - start, 2000ms) << "the stop waited for the answer";

    // Asked to stop before it goes out, a request never reaches the server.
    log.requests.clear();
    const auto never = test::expect_failure<net::failure>(
        [&] { net::get(server.url("/echo"), {}, net::no_deadline, [] { return false; }); });
    ASSERT_TRUE(never);
    EXPECT_EQ(never->reason, net::failure_reason::stopped);
    EXPECT_TRUE(log.requests.empty());
}

TEST_F(WebRequest, EveryRequestHasItsOwnConnectionAndNoCookies) {
    net::get(server.url("/cookie"));  // sets a cookie, then redirects to /echo
    net::get(server.url("/echo"));
    net::post(server.url("/echo"), "a=1", "application/x-www-form-urlencoded", "");
    ASSERT_EQ(log.requests.size(), 3u);
    std::set<int> ports;
    for (const httplib::Request& req : log.requests) {
        EXPECT_FALSE(req.has_header("Cookie"));
        ports.insert(req.remote_port);
    }
    EXPECT_EQ(ports.size(), 3u);
}

// A server that misbehaves in one way per route, and the failure each must end in.
class Misbehaving : public testing::Test {
  protected:
    test::local_server server{[this](httplib::Server& s) {
        s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            server.wait_for_stop(20s);
            res.set_content("late", "text/plain");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'b'), "text/plain");
        });
        s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                const std::string chunk(1000, 'c');
                for (int i = 0; i < 4; ++i) sink.write(chunk.data(), chunk.size());
                sink.done();
                return true;
            });
        });
        s.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            // Promises 100 bytes, sends 10 and hangs up.
            res.set_content_provider(100, "text/plain",
                                     [](size_t, size_t, httplib::DataSink& sink) {
                                         sink.write("0123456789", 10);
                                         return false;
                                     });
        });
        s.Get("/loop", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/loop", 302);
        });
        s.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1/file", 302);
        });
    }};
};

TEST_F(Misbehaving, EndsEachRequestWithTheFittingFailure) {
    net::request_options options;
    options.limits.low_speed_time = 1s;
    options.limits.max_body_bytes = 2048;
    options.limits.max_redirects = 3;
    struct row {
        std::string path;
        net::failure_reason reason;
    };
    const row rows[] = {
        {"/stall", net::failure_reason::timed_out},
        {"/big", net::failure_reason::body_too_large},
        {"/big-chunked", net::failure_reason::body_too_large},
        {"/cut", net::failure_reason::transfer_broken},
        {"/loop", net::failure_reason::too_many_redirects},
        {"/to-ftp", net::failure_reason::redirect_refused},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.path);
        const auto start = std::chrono::steady_clock::now();
        if (const auto f = test::expect_failure<net::failure>(
                [&] { net::get(server.url(r.path), options); })) {
            EXPECT_EQ(f->reason, r.reason) << f->what();
        }
        // Bounded: the stalled one gives up after its one-second limit, long before 20 s.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    }
}

TEST(WebRequestTls, TrustsOnlyTheGivenAuthoritiesForTheirHostName) {
    const test::self_signed cert;  // for localhost only
    test::local_server server(
        [](httplib::Server& s) {
            s.Get("/", [](const httplib::Request&, httplib::Response& res) {
                res.set_content("secure", "text/plain");
            });
        },
        cert.cert_file, cert.key_file);
    net::request_options trusting;
    trusting.ca_bundle = cert.cert_file;
    // Twice: the store read for the first handshake must serve the second one as well.
    for (int i = 0; i < 2; ++i) {
        const net::response r = net::get(server.url("/"), trusting);
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.text, "secure");
    }

    struct row {
        const char* what;
        std::string url, bundle;
    };
    const row rows[] = {
        {"default bundle", server.url("/"), ""},
        {"unreadable bundle", server.url("/"), "/nonexistent/bundle.pem"},
        // The same server by its address, which the certificate does not name.
        {"another host name", "https://127.0.0.1:" + std::to_string(server.port()) + "/",
         cert.cert_file},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        net::request_options options;
        options.ca_bundle = r.bundle;
        if (const auto f = test::expect_failure<net::failure>([&] { net::get(r.url, options); })) {
            EXPECT_EQ(f->reason, net::failure_reason::certificate_not_trusted) << f->what();
        }
    }
}

TEST(WebRequestRefused, AClosedPortCannotBeConnectedTo) {
    // A bound socket that does not listen: connecting to it is refused, and no one else can
    // take the port meanwhile.
    const test::unique_socket bound = test::loopback_socket();
    const std::string url =
        "http://127.0.0.1:" + std::to_string(test::local_port(bound.get())) + "/";
    if (const auto f = test::expect_failure<net::failure>([&] { net::get(url); })) {
        EXPECT_EQ(f->reason, net::failure_reason::could_not_connect) << f->what();
    }
}

TEST(WebRequestSetup, ARequestThatLibcurlWillNotTakeIsAFaultOfTheCallerNotOfTheNetwork) {
    // libcurl takes no URL longer than 8 000 000 bytes; such a request never leaves.
    const std::string overlong = "http://127.0.0.1/" + std::string(8'000'000, 'a');
    EXPECT_THROW(net::get(overlong), std::logic_error);
    EXPECT_THROW(net::post(overlong, "a=b", "application/x-www-form-urlencoded", ""),
                 std::logic_error);
}

}  // namespace

// Every request asks for HTTP/1.1 alone, on every platform, whatever its libcurl could speak: over
// https it offers no other protocol in the handshake (ALPN), which the server here reads.
TEST(WebRequestTls, OffersHttp11Alone) {
    const test::self_signed cert;
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_server_method()),
                                                              &SSL_CTX_free);
    ASSERT_TRUE(context);
    ASSERT_EQ(SSL_CTX_use_certificate_chain_file(context.get(), cert.cert_file.c_str()), 1);
    ASSERT_EQ(SSL_CTX_use_PrivateKey_file(context.get(), cert.key_file.c_str(), SSL_FILETYPE_PEM),
              1);
    std::string offered;  // the client's protocols, each after its length byte
    SSL_CTX_set_alpn_select_cb(
        context.get(),
        [](SSL*, const unsigned char** out, unsigned char* out_length, const unsigned char* in,
           unsigned int in_length, void* seen) {
            static_cast<std::string*>(seen)->assign(reinterpret_cast<const char*>(in), in_length);
            return SSL_select_next_proto(const_cast<unsigned char**>(out), out_length,
                                         reinterpret_cast<const unsigned char*>("\x08http/1.1"), 9,
                                         in, in_length) == OPENSSL_NPN_NEGOTIATED
                       ? SSL_TLSEXT_ERR_OK
                       : SSL_TLSEXT_ERR_NOACK;
        },
        &offered);
    test::raw_server server([&](test::raw_server::connection& c) {
        std::unique_ptr<SSL, decltype(&SSL_free)> tls(SSL_new(context.get()), &SSL_free);
        if (!tls || SSL_set_fd(tls.get(), static_cast<int>(c.native())) != 1 ||
            SSL_accept(tls.get()) != 1)
            return;
        char request[4096];
        SSL_read(tls.get(), request, sizeof request);
        const std::string answer =
            "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\nok";
        SSL_write(tls.get(), answer.data(), static_cast<int>(answer.size()));
        SSL_shutdown(tls.get());
    });
    net::request_options trusting;
    trusting.ca_bundle = cert.cert_file;
    EXPECT_EQ(net::get(server.https_url("/"), trusting).text, "ok");
#ifdef _WIN32
    // Wine's Schannel sends no ALPN at all, so no other protocol either; Windows' sends libcurl's.
    if (offered.empty() && test::running_under_wine())
        GTEST_SKIP() << "Wine's Schannel offers no protocols in the handshake";
#endif
    EXPECT_EQ(offered, std::string("\x08http/1.1"));
}
