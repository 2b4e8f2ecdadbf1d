#pragma once

// The stand-in, with the answers on one path held back from when the test says until it lets them
// go: a lookup that waits on them lasts for as long as the test needs, however loaded the
// machine, and nothing in the test depends on how long a page takes.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "gui_site.h"

struct held_answers {
    explicit held_answers(std::string held_path)
        : path(std::move(held_path)), site([this](const httplib::Request& req, httplib::Response&) {
              if (req.path == path) wait_while_held();
              return false;  // the stand-in answers
          }) {}

    ~held_answers() { let_go(); }

    // From now on, answers on the path wait until let_go().
    void hold() {
        const std::lock_guard<std::mutex> guard(lock);
        holding = true;
    }

    // Answers every request held and every later one at once.
    void let_go() {
        {
            const std::lock_guard<std::mutex> guard(lock);
            holding = false;
        }
        changed.notify_all();
    }

    // How many requests on the path are being held back just now.
    int waiting() const { return held_now.load(); }

    // Whether the hold ran out by itself before the test let go (a test that never lets go still
    // ends, but what it wanted to see happen during the hold may not have).
    bool ran_out() const { return expired.load(); }

    // Every request well within its own limits, however long it is held: only a stop, or the
    // run's deadline far beyond any hold, ends a run.
    lookup::site_settings where() const {
        lookup::site_settings s = site.where();
        s.options.limits.request_timeout = std::chrono::seconds(40);
        s.options.limits.low_speed_time = std::chrono::seconds(40);
        s.run_timeout = std::chrono::seconds(60);
        return s;
    }

    static constexpr std::chrono::seconds longest_hold{10};

  private:
    void wait_while_held() {
        std::unique_lock<std::mutex> guard(lock);
        if (!holding) return;
        ++held_now;
        if (!changed.wait_for(guard, longest_hold, [this] { return !holding; })) {
            expired = true;
            holding = false;
            changed.notify_all();
        }
        --held_now;
    }

    const std::string path;
    std::mutex lock;
    std::condition_variable changed;
    bool holding = false;
    std::atomic<int> held_now{0};
    std::atomic<bool> expired{false};

  public:
    gui_site site;  // last: its server's threads use the members above until it stops
};
