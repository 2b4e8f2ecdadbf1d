// The request layer against servers that misbehave on the wire, byte by byte: each must end in
// its own failure within the limits the test sets, or be read exactly right.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "net/http/web_request.h"
#include "net/net_failure.h"
#include "tests/support/expect_failure.h"
#include "tests/support/gzip.h"
#include "tests/support/local_server.h"
#include "tests/support/raw_server.h"
#include "tests/support/self_signed.h"

namespace {

using namespace std::chrono_literals;

std::string chunk(const std::string& bytes) {
    char size[20];
    std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
    return size + bytes + "\r\n";
}

const std::string chunked_head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

// The reason a request ends in, or a test failure when it does not fail.
std::optional<net::failure_reason> reason_of(const std::string& url,
                                             const net::request_options& options) {
    const auto f = test::expect_failure<net::failure>([&] {
        const net::response r = net::get(url, options);
        return "status " + std::to_string(r.status) + ", " + std::to_string(r.text.size()) +
               " bytes";
    });
    if (!f) return std::nullopt;
    return f->reason;
}

TEST(HostileNetwork, EveryMisbehaviourEndsInItsFailureWithinTheLimits) {
    using reason = net::failure_reason;
    net::request_limits limits;
    limits.connect_timeout = 2s;
    limits.low_speed_bytes = 100;  // a byte a second is far too slow
    limits.low_speed_time = 2s;
    limits.max_body_bytes = 64 << 10;
    struct row {
        const char* what;
        test::raw_server::conversation talk;
        reason expected;
    };
    const row rows[] = {
        {"accepts and never reads or answers",
         [](test::raw_server::connection& c) { c.pause(30s); }, reason::timed_out},
        {"reads the request and never answers",
         [](test::raw_server::connection& c) {
             c.read_request();
             c.pause(30s);
         },
         reason::timed_out},
        {"drips the answer a byte a second",
         [](test::raw_server::connection& c) {
             c.read_request();
             for (const char ch : std::string("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"))
                 if (!c.send(std::string(1, ch)) || !c.pause(1s)) return;
         },
         reason::timed_out},
        {"hangs up before answering", [](test::raw_server::connection& c) { c.read_request(); },
         reason::could_not_connect},
        {"promises more than it sends and hangs up",
         [](test::raw_server::connection& c) {
             c.read_request();
             c.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n<html>short");
         },
         reason::transfer_broken},
        {"promises more than it sends and stays silent",
         [](test::raw_server::connection& c) {
             c.read_request();
             c.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n<html>short");
             c.pause(30s);
         },
         reason::timed_out},
        {"ends a chunked body without its last chunk",
         [](test::raw_server::connection& c) {
             c.read_request();
             c.send(chunked_head + chunk("<html>") + chunk("half"));
         },
         reason::transfer_broken},
        {"cuts a chunk short",
         [](test::raw_server::connection& c) {
             c.read_request();
             c.send(chunked_head + "40\r\nonly a few bytes");
         },
         reason::transfer_broken},
        {"writes a chunk size that is no number",
         [](test::raw_server::connection& c) {
             c.read_request();
             c.send(chunked_head + "zz\r\nhello\r\n0\r\n\r\n");
         },
         reason::transfer_broken},
        {"sends gzip that is not gzip",
         [](test::raw_server::connection& c) {
             c.read_request();
             c.send(
                 "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 16\r\n\r\n"
                 "not gzip at all!");
         },
         reason::transfer_broken},
        // An endless body: memory stays at the cap, the transfer ends there.
        {"streams a body without end",
         [](test::raw_server::connection& c) {
             c.read_request();
             c.send(chunked_head);
             const std::string block = chunk(std::string(8192, 'x'));
             while (c.send(block)) {
             }
         },
         reason::body_too_large},
        {"streams gzip that inflates without end",
         [](test::raw_server::connection& c) {
             c.read_request();
             const std::string bomb = test::gzip(std::string(8 << 20, '\0'));
             c.send("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
                    std::to_string(bomb.size()) + "\r\n\r\n" + bomb);
         },
         reason::body_too_large},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        test::raw_server server(r.talk);
        net::request_options options;
        options.limits = limits;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(reason_of(server.url("/page"), options), r.expected);
        // Generous: the slowest case gives up after its two-second stall.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
    }
}

// Answers fast enough for any low-speed floor and yet never finishes: a byte every 50 ms of a
// page that would take over an hour.
void trickle(test::raw_server::connection& c) {
    c.read_request();
    if (!c.send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n")) return;
    while (c.send("x") && c.pause(50ms)) {
    }
}

TEST(HostileNetwork, EveryRequestEndsByItsWholeWaitOrItsDeadline) {
    struct row {
        const char* what;
        test::raw_server::conversation talk;
        bool https;
        std::chrono::milliseconds request_timeout;
        std::chrono::milliseconds deadline_in;  // from the request's start
    };
    const auto silent = [](test::raw_server::connection& c) {
        c.read_request();
        c.pause(60s);
    };
    const row rows[] = {
        {"trickles past the low-speed floor", trickle, false, 1s, 1h},
        {"stays silent under the low-speed time", silent, false, 1s, 1h},
        {"never answers the TLS handshake", silent, true, 1s, 1h},
        {"trickles until the caller's deadline", trickle, false, 30s, 1s},
        {"stays silent until the caller's deadline", silent, false, 30s, 1s},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        test::raw_server server(r.talk);
        net::request_options options;
        options.limits.low_speed_bytes = 1;
        options.limits.low_speed_time = 30s;  // the trickle and the silence stay within it
        options.limits.request_timeout = r.request_timeout;
        const std::string url =
            (r.https ? "https" : "http") + server.url("/page").substr(std::string("http").size());
        const auto start = net::clock::now();
        const auto f = test::expect_failure<net::failure>(
            [&] { net::get(url, options, start + r.deadline_in); });
        if (f) {
            EXPECT_EQ(f->reason, net::failure_reason::timed_out) << f->what();
        }
        // Generous beside the one-second bound, and far short of the 30 s limits and the hour
        // that the trickle would take.
        EXPECT_LT(net::clock::now() - start, 10s);
    }
}

TEST(HostileNetwork, ARequestWhoseDeadlineHasPassedNeverLeaves) {
    test::raw_server server([](test::raw_server::connection& c) {
        c.read_request();
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    });
    const net::deadline passed = net::clock::now() - 1ms;
    for (const bool posting : {false, true}) {
        SCOPED_TRACE(posting ? "post" : "get");
        if (const auto f = test::expect_failure<net::failure>([&] {
                return posting ? net::post(server.url("/"), "a=b",
                                           "application/x-www-form-urlencoded", "", {}, passed)
                               : net::get(server.url("/"), {}, passed);
            })) {
            EXPECT_EQ(f->reason, net::failure_reason::timed_out) << f->what();
        }
    }
    EXPECT_EQ(server.accepted(), 0);
    // The same server answers a request that has time left.
    EXPECT_EQ(net::get(server.url("/"), {}, net::clock::now() + 10s).text, "ok");
}

TEST(HostileNetwork, ReadsGzipInChunksAndDecodesWhateverTheLabelSays) {
    const std::string text = std::string(20000, 'a') + "한글 끝";
    const std::string packed = test::gzip(text);
    struct row {
        const char* what;
        std::string head, body;
        std::string expected;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    const row rows[] = {
        {"gzip in many chunks",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Encoding: "
         "gzip\r\nTransfer-Encoding: chunked\r\n\r\n",
         chunk(packed.substr(0, 7)) + chunk(packed.substr(7, 20)) + chunk(packed.substr(27)) +
             "0\r\n\r\n",
         text},
        // An unknown label falls through to the bytes, which are UTF-8 here.
        {"unknown charset label",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=x-no-such-thing\r\nContent-Length: "
         "8\r\n\r\n",
         "a\xED\x95\x9C\xEA\xB8\x80z", "a한글z"},
        // Windows-949 bytes declared UTF-8: each bad sequence one U+FFFD, the rest kept.
        {"a label the bytes contradict",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 4\r\n\r\n",
         "a\xC7\xD1z", "a" + fffd + fffd + "z"},
        // A repeated header is read as one, as a browser combines it: the charset of the first
        // line holds for the same type on the second.
        {"two Content-Type lines",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html;charset=gbk\r\nContent-Type: "
         "text/html\r\nContent-Length: 2\r\n\r\n",
         "\xD6\xD0", "中"},
        {"bytes invalid in the declared charset",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=euc-kr\r\nContent-Length: 6\r\n\r\n",
         "a\xFF\xC7\xD1\x80z", "a" + fffd + "한" + fffd + "z"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        test::raw_server server([&r](test::raw_server::connection& c) {
            c.read_request();
            c.send(r.head + r.body);
        });
        const net::response got = net::get(server.url("/page"));
        EXPECT_EQ(got.status, 200);
        EXPECT_EQ(got.text, r.expected);
    }
}

class Redirects : public testing::Test {
  protected:
    // Nothing may ever connect here: the ftp redirect points at it.
    test::raw_server ftp_side{[](test::raw_server::connection&) {}};
    std::string secret_file = [] {
        char path[] = "/tmp/orlumen-secret-XXXXXX";
        const int fd = mkstemp(path);
        if (fd >= 0) close(fd);
        std::ofstream(path) << "the secret";
        return std::string(path);
    }();
    test::local_server server{[this](httplib::Server& s) {
        s.Get(R"(/hop/(\d))", [](const httplib::Request& req, httplib::Response& res) {
            const int left = std::stoi(req.matches[1]);
            if (left == 0) {
                res.set_content("arrived", "text/plain");
            } else {
                res.set_redirect("/hop/" + std::to_string(left - 1), 302);
            }
        });
        s.Get("/to-file", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file://" + secret_file, 302);
        });
        s.Get("/to-ftp", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1:" + std::to_string(ftp_side.port()) + "/x", 301);
        });
    }};

    ~Redirects() override { std::remove(secret_file.c_str()); }
};

TEST_F(Redirects, FollowsUpToTheBoundAndNeverLeavesHttp) {
    net::request_options options;
    options.limits.max_redirects = 3;
    const net::response three_hops = net::get(server.url("/hop/3"), options);
    EXPECT_EQ(three_hops.status, 200);
    EXPECT_EQ(three_hops.text, "arrived");
    EXPECT_EQ(reason_of(server.url("/hop/4"), options), net::failure_reason::too_many_redirects);

    for (const char* path : {"/to-file", "/to-ftp"}) {
        SCOPED_TRACE(path);
        if (const auto f =
                test::expect_failure<net::failure>([&] { net::get(server.url(path), options); })) {
            EXPECT_EQ(f->reason, net::failure_reason::redirect_refused) << f->what();
            EXPECT_EQ(std::string(f->what()).find("the secret"), std::string::npos);
        }
    }
    EXPECT_EQ(ftp_side.accepted(), 0);
}

TEST(SecureRedirects, AnHttpsRequestIsNeverCarriedOnOverPlainHttp) {
    std::atomic<int> plain_answers{0};
    std::string secure_landing;  // known once the https server listens
    test::local_server plain([&](httplib::Server& s) {
        s.Get("/landed", [&plain_answers](const httplib::Request&, httplib::Response& res) {
            ++plain_answers;
            res.set_content("plain", "text/plain");
        });
        s.Get("/to-https", [&secure_landing](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(secure_landing, 302);
        });
    });
    const test::self_signed cert;
    test::local_server secure(
        [&plain](httplib::Server& s) {
            s.Get("/to-http", [&plain](const httplib::Request&, httplib::Response& res) {
                res.set_redirect(plain.url("/landed"), 302);
            });
            s.Get("/to-https", [](const httplib::Request&, httplib::Response& res) {
                res.set_redirect("/landed", 301);
            });
            s.Get("/landed", [](const httplib::Request&, httplib::Response& res) {
                res.set_content("secure", "text/plain");
            });
        },
        cert.cert_file, cert.key_file);
    secure_landing = secure.url("/landed");
    net::request_options trusting;
    trusting.ca_bundle = cert.cert_file;

    // The scheme's case does not matter to libcurl, so it must not matter here either.
    const std::string upper_case = "HTTPS" + secure.url("/to-http").substr(5);
    for (const std::string& url : {secure.url("/to-http"), upper_case}) {
        SCOPED_TRACE(url);
        if (const auto f = test::expect_failure<net::failure>([&] { net::get(url, trusting); })) {
            EXPECT_EQ(f->reason, net::failure_reason::redirect_refused) << f->what();
        }
    }
    EXPECT_EQ(plain_answers.load(), 0);

    // Within https, and from http to https, redirects are followed as ever.
    EXPECT_EQ(net::get(secure.url("/to-https"), trusting).text, "secure");
    EXPECT_EQ(net::get(plain.url("/to-https"), trusting).text, "secure");
}

}  // namespace
