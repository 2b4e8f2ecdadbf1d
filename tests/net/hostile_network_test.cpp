// The request layer against servers that misbehave on the wire, byte by byte: each must end in
// its own failure within the limits the test sets, or be read exactly right.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "net/failure.h"
#include "net/web_request.h"
#include "tests/support/expect_failure.h"
#include "tests/support/gzip.h"
#include "tests/support/local_server.h"
#include "tests/support/raw_server.h"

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

}  // namespace
