#pragma once

// A TCP listener on 127.0.0.1 that hands every connection it accepts to the test, for
// misbehaviour below HTTP that no HTTP server library will produce: silence, a dripped answer,
// a body cut short, a broken chunked encoding. The test writes the bytes itself.
//
//   test::raw_server server([](test::raw_server::connection& c) {
//       c.read_request();
//       c.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort");
//   });  // returning closes the connection
//
// The destructor shuts every connection down, so a conversation blocked in a read or a pause
// ends at once, and joins every thread.

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/socket.h"

namespace test {

class raw_server {
  public:
    class connection {
      public:
        connection(native_socket fd, raw_server& owner) : fd_(fd), owner_(owner) {}

        // The connection's socket, for a test that speaks TLS over it itself.
        native_socket native() const { return fd_; }

        // The request head and as much body as its Content-Length announces; what came before
        // the peer closed when it closes first.
        std::string read_request() {
            std::string got;
            std::size_t head_end = std::string::npos;
            std::size_t wanted = std::string::npos;
            char buffer[16384];
            while (wanted == std::string::npos || got.size() < wanted) {
                const long n = receive_some(fd_, buffer, sizeof buffer);
                if (n <= 0) break;
                got.append(buffer, static_cast<std::size_t>(n));
                if (head_end == std::string::npos &&
                    (head_end = got.find("\r\n\r\n")) != std::string::npos) {
                    wanted = head_end + 4 + content_length(got.substr(0, head_end));
                }
            }
            return got;
        }

        // False once the peer has gone away.
        bool send(std::string_view bytes) {
            while (!bytes.empty()) {
                const long n = send_some(fd_, bytes.data(), bytes.size());
                if (n <= 0) return false;
                bytes.remove_prefix(static_cast<std::size_t>(n));
            }
            return true;
        }

        // Waits, and says false when the server is being shut down meanwhile.
        bool pause(std::chrono::milliseconds how_long) { return owner_.pause(how_long); }

      private:
        static std::size_t content_length(const std::string& head) {
            std::string lower;
            for (const char ch : head) lower += static_cast<char>(std::tolower(ch));
            const std::size_t at = lower.find("\r\ncontent-length:");
            return at == std::string::npos ? 0 : std::stoul(head.substr(at + 17));
        }

        native_socket fd_;
        raw_server& owner_;
    };

    using conversation = std::function<void(connection&)>;

    explicit raw_server(conversation talk) : talk_(std::move(talk)), listener_(loopback_socket()) {
        if (listen(listener_.get(), 16) != 0) {
            throw std::runtime_error("raw_server: cannot listen on 127.0.0.1");
        }
        port_ = local_port(listener_.get());
        acceptor_ = std::thread([this] { accept_loop(); });
    }

    ~raw_server() {
        {
            const std::lock_guard<std::mutex> guard(lock_);
            stopping_ = true;
            for (const unique_socket& s : open_) shutdown(s.get(), shut_both);
        }
        stopped_.notify_all();
        acceptor_.join();
        for (std::thread& t : talkers_) t.join();
    }

    raw_server(const raw_server&) = delete;
    raw_server& operator=(const raw_server&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // The same server reached by the name its test certificates carry, over TLS.
    std::string https_url(const std::string& path) const {
        return "https://localhost:" + std::to_string(port_) + path;
    }
    // Connections accepted so far.
    int accepted() const { return accepted_; }

  private:
    bool pause(std::chrono::milliseconds how_long) {
        std::unique_lock<std::mutex> guard(lock_);
        return !stopped_.wait_for(guard, how_long, [this] { return stopping_; });
    }

    void accept_loop() {
        for (;;) {
            const int ready = wait_readable(listener_.get(), 20);
            const std::lock_guard<std::mutex> guard(lock_);
            if (stopping_) return;
            if (ready <= 0) continue;
            const native_socket fd = accept(listener_.get(), nullptr, nullptr);
            if (fd == no_socket) continue;
            ++accepted_;
            open_.emplace_back(fd);
            talkers_.emplace_back([this, fd] {
                connection c(fd, *this);
                talk_(c);
                shutdown(fd, shut_both);  // the socket itself closes with the server
            });
        }
    }

    conversation talk_;
    unique_socket listener_;
    int port_ = 0;
    std::atomic<int> accepted_{0};
    std::thread acceptor_;
    std::mutex lock_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::vector<unique_socket> open_;  // only touched under lock_
    std::vector<std::thread> talkers_;
};

}  // namespace test
