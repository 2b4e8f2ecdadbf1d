#pragma once

// The stand-in, with every answer on one path held back for a while before it is given.

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "gui_site.h"

struct slow_site {
    explicit slow_site(std::string slow_path, std::chrono::milliseconds held = {})
        : delay(held),
          site(
              [this, path = std::move(slow_path)](const httplib::Request& req, httplib::Response&) {
                  if (req.path == path) std::this_thread::sleep_for(delay.load());
                  return false;  // the stand-in answers
              }) {}

    // Each request well within its own limit; only the run's deadline can end the run.
    lookup::site_settings with_run_timeout(std::chrono::milliseconds run) const {
        lookup::site_settings s = site.where();
        s.options.limits.request_timeout = std::chrono::seconds(10);
        s.run_timeout = run;
        return s;
    }

    std::atomic<std::chrono::milliseconds> delay;
    gui_site site;
};
