#pragma once

// What the window tests stand on: the stand-in site served from this process on 127.0.0.1, a
// log of every request it got, and a window pointed at it.

#include <httplib.h>

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "program/composition.h"
#include "standin/character_data.h"
#include "standin/routes.h"
#include "tests/support/local_server.h"

struct logged_request {
    std::string method, path, query, body;
    std::string target;  // the path and query as sent, undecoded
    httplib::Headers headers;
    std::size_t arrival = 0;  // its place in the order the site got the requests

    // The header's value, empty when it was not sent.
    std::string header(const std::string& name) const {
        const auto h = headers.find(name);
        return h == headers.end() ? std::string() : h->second;
    }
};

// Answers a request in place of the stand-in and says so, or leaves it to the stand-in.
using intercept = std::function<bool(const httplib::Request&, httplib::Response&)>;

// The stand-in's routes, behind whatever a test puts in front of them to break a page. A request
// is counted before it is answered and logged, body and all, just after; requests() waits for
// the log to catch up, so it is complete once a handler has returned. The log is in the order
// the requests came: the server logs a request once its answer is sent, and by then the window
// may have sent its next, which another of the server's threads may log first.
struct gui_site {
    explicit gui_site(intercept breakage = {})
        : records(standin::load_characters(ORLUMEN_STANDIN_DATA_FILE)),
          server([this, breakage](httplib::Server& s) {
              standin::add_routes(s, records);
              s.set_pre_routing_handler(
                  [this, breakage](const httplib::Request& req, httplib::Response& res) {
                      {
                          const std::lock_guard<std::mutex> guard(lock);
                          ++started;
                          // The server hands this request's one object to the logger too.
                          arrivals[&req] = arrived++;
                      }
                      return breakage && breakage(req, res)
                                 ? httplib::Server::HandlerResponse::Handled
                                 : httplib::Server::HandlerResponse::Unhandled;
                  });
              s.set_logger([this](const httplib::Request& req, const httplib::Response&) {
                  std::string query;
                  for (const auto& [k, v] : req.params) query += k + "=" + v + "&";
                  const std::lock_guard<std::mutex> guard(lock);
                  const auto came = arrivals.find(&req);
                  const std::size_t arrival = came != arrivals.end() ? came->second : arrived++;
                  if (came != arrivals.end()) arrivals.erase(came);
                  const auto later = std::find_if(
                      log.begin(), log.end(), [&](const auto& r) { return r.arrival > arrival; });
                  log.insert(later, {req.method, req.path, query, req.body, req.target, req.headers,
                                     arrival});
                  logged.notify_all();
              });
          }) {}

    std::vector<logged_request> requests() {
        std::unique_lock<std::mutex> guard(lock);
        logged.wait_for(guard, std::chrono::seconds(5), [this] { return log.size() >= started; });
        return log;
    }
    void forget_requests() {
        requests();
        const std::lock_guard<std::mutex> guard(lock);
        started -= log.size();
        log.clear();
    }

    lookup::site_settings where() const {
        lookup::site_settings s;
        s.community_base_url = server.base_url();
        s.shop_endpoint_url = server.base_url();
        s.options.limits.connect_timeout = std::chrono::milliseconds(2000);
        s.options.limits.low_speed_time = std::chrono::seconds(3);
        return s;
    }

    std::vector<standin::character_record> records;
    std::mutex lock;
    std::condition_variable logged;
    std::size_t started = 0;
    std::size_t arrived = 0;                                  // how many have come, ever
    std::map<const httplib::Request*, std::size_t> arrivals;  // of those not logged yet
    std::vector<logged_request> log;
    test::local_server server;
};

// A site where nothing answers, for the tests that start no lookup.
inline lookup::site_settings nowhere() {
    lookup::site_settings s;
    s.community_base_url = s.shop_endpoint_url = "http://127.0.0.1:9";
    return s;
}

// The program's window on the given site, shown and ready to be drawn.
inline std::unique_ptr<main_window> shown_window(const lookup::site_settings& where = nowhere()) {
    std::unique_ptr<main_window> w = compose_main_window(where);
    w->window->show();
    if (!QTest::qWaitForWindowExposed(w->window.get())) qWarning("window not exposed");
    return w;
}

// The same, also active, so that it takes key events and focus moves as under a user.
inline std::unique_ptr<main_window> active_window(const lookup::site_settings& where = nowhere()) {
    std::unique_ptr<main_window> w = shown_window(where);
    w->window->activateWindow();
    if (!QTest::qWaitForWindowActive(w->window.get())) qWarning("window not active");
    return w;
}
