#pragma once

// Ways to break the stand-in for one request or another: which requests a case answers itself,
// and the answers it gives (an error page, a body cut short, a stalled transfer, a redirect).

#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gui_site.h"

inline const std::string search_path = "/community/character/HtmlResult.asp";
inline const std::string guild_path = "/community/character/HtmlGuildResult.asp";
inline const std::string shop_path = "/tarnivex_new/ajax.pmx";

// An answer given in place of the stand-in's.
using responder = std::function<void(httplib::Response&)>;

inline responder page(int status, std::string body, std::string type = "text/html; charset=utf-8") {
    return [=](httplib::Response& res) {
        res.status = status;
        res.set_content(body, type);
    };
}

// Promises a hundred bytes, sends a few and hangs up.
inline responder cut_short() {
    return [](httplib::Response& res) {
        res.set_content_provider(100, "text/html", [](size_t, size_t, httplib::DataSink& sink) {
            sink.write("<html>", 6);
            return false;
        });
    };
}

// Sends the head, then nothing for longer than the tests' transfer limit allows.
inline responder stalled() {
    return [](httplib::Response& res) {
        res.set_chunked_content_provider("text/html", [](size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            sink.done();
            return true;
        });
    };
}

inline responder redirect(std::string to) {
    return [=](httplib::Response& res) { res.set_redirect(to, 302); };
}

// One way a case breaks the site: requests to the path that `which` picks get the answer. `which`
// is given the request and its number among the requests to that path, counting from 1; an
// empty `which` picks them all.
struct breakage {
    std::string path;
    std::function<bool(const httplib::Request&, int nth)> which;
    responder answer;
};

inline std::function<bool(const httplib::Request&, int)> param_is(std::string key,
                                                                  std::string value) {
    return [=](const httplib::Request& req, int) { return req.get_param_value(key) == value; };
}

inline std::function<bool(const httplib::Request&, int)> nth_is(int n) {
    return [=](const httplib::Request&, int nth) { return nth == n; };
}

// The first breakage that picks a request answers it; every other request reaches the stand-in.
// (The shop's form body is read only after this runs, so shop requests are told apart by order.)
inline intercept breaking(std::vector<breakage> breakages) {
    struct counts {
        std::mutex lock;
        std::map<std::string, int> seen;
    };
    auto counted = std::make_shared<counts>();
    return [breakages = std::move(breakages), counted](const httplib::Request& req,
                                                       httplib::Response& res) {
        int nth;
        {
            const std::lock_guard<std::mutex> guard(counted->lock);
            nth = ++counted->seen[req.path];
        }
        for (const breakage& b : breakages)
            if (req.path == b.path && (!b.which || b.which(req, nth))) {
                b.answer(res);
                return true;
            }
        return false;
    };
}
