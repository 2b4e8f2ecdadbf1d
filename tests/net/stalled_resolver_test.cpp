// A name server that takes every question and never answers holds no request past its bounds:
// neither the run's deadline, nor the request's own limit, nor a stop. Run by
// under_silent_resolver.sh, where the resolver waits a minute for 127.0.0.1:53, which this
// program binds and leaves unread.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "net/http/web_request.h"
#include "net/net_failure.h"
#include "net/warm_up.h"
#include "tests/support/expect_failure.h"

namespace {

using namespace std::chrono_literals;

// Takes the name server's port and answers nothing.
struct silent_name_server {
    silent_name_server() : fd(socket(AF_INET, SOCK_DGRAM, 0)) {
        if (fd < 0) throw std::runtime_error("no UDP socket");
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(53);
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
            close(fd);
            throw std::runtime_error("cannot bind 127.0.0.1:53");
        }
    }
    ~silent_name_server() { close(fd); }
    silent_name_server(const silent_name_server&) = delete;
    silent_name_server& operator=(const silent_name_server&) = delete;
    int fd;
};

// Under .test, which only the name server here could answer.
constexpr const char* unanswered_url = "http://orlumen-stalled.test/";

// Well under the resolver's minute, and loose enough for a loaded machine.
constexpr auto bound = 20s;

// Long enough that a thread handed back only now and then, on a loaded machine, still gets its
// turns: the waits are sliced at net::wait_slice, a hundredth of this.
constexpr auto each_wait = 2000ms;

struct case_ {
    const char* what;
    net::request_limits limits;
    std::chrono::milliseconds run;         // the run's deadline from the start of the request
    std::chrono::milliseconds stop_after;  // when the one who waits asks to stop; 0: never
    net::failure_reason expected;
};

net::request_limits with_request_timeout(std::chrono::milliseconds timeout) {
    net::request_limits limits;
    limits.request_timeout = timeout;
    return limits;
}

}  // namespace

TEST(StalledResolver, HoldsNoRequestPastItsBounds) {
    const silent_name_server server;
    // As the program does before its window takes input: the process's first request would
    // otherwise pay libcurl's and OpenSSL's set-up and the reading of the system's authorities
    // (seconds under a sanitizer on a busy machine) before its first wait, inside the run's time.
    net::warm_up();
    const case_ cases[] = {
        {"the run's deadline", {}, each_wait, 0ms, net::failure_reason::timed_out},
        {"the request's own limit", with_request_timeout(each_wait), 60'000ms, 0ms,
         net::failure_reason::timed_out},
        {"a stop", {}, 60'000ms, each_wait, net::failure_reason::stopped},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.what);
        net::request_options options;
        options.limits = c.limits;
        const auto start = net::clock::now();
        int turns = 0;
        const net::while_waiting waiting = [&] {
            ++turns;
            return c.stop_after == 0ms || net::clock::now() - start < c.stop_after;
        };
        const auto failed = test::expect_failure<net::failure>(
            [&] { net::get(unanswered_url, options, start + c.run, waiting); });
        const auto took = net::clock::now() - start;
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->reason, c.expected) << failed->what();
        EXPECT_LT(took, bound);
        // The thread was handed back to its caller throughout the wait, not only at its end.
        EXPECT_GT(turns, 10);
    }
}
