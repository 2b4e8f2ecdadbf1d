/*
 * Forwards a uia_way's calls to the one it owns, while a second thread polls how long the current
 * call has run. The two threads share only atomics: the caller writes a call's name and start time
 * and clears the time on return, and the watchdog reads them. There is one slot for the running
 * call, so calls must come one at a time; an overlapping one would overwrite the other's start.
 */
#include "watched_way.h"

#include <atomic>
#include <thread>

namespace {

using std::chrono::steady_clock;

class watched_way : public uia_way {
    // Runs the call with the watchdog's eye on it.
    template <typename F>
    auto call(const char* what, F f) {
        // The name goes in before the start time, so a watchdog that sees the new time cannot pair
        // it with the previous call's name.
        current = what;
        since = steady_clock::now();
        auto result = f();
        since = steady_clock::time_point{};
        return result;
    }

  public:
    watched_way(std::unique_ptr<uia_way> w, std::chrono::milliseconds limit,
                std::function<void(const char*)> hung)
        : way(std::move(w)), watchdog([this, limit, hung] {
              while (!stopping) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
                  const auto began = since.load();
                  // A zero time point means no call is running. The check comes about every 100
                  // ms, so with a limit of 5000 ms a stuck call is caught roughly 5000 to 5100 ms
                  // after it began.
                  if (began != steady_clock::time_point{} && steady_clock::now() - began > limit) {
                      // Runs on the watchdog's thread, as the calling thread is still stuck inside
                      // the call.
                      hung(current.load());
                      ExitProcess(4);
                  }
              }
          }) {}
    ~watched_way() override {
        stopping = true;
        // Waits out at most the current sleep, about 100 ms; a std::thread destroyed while still
        // joinable would terminate the process.
        watchdog.join();
    }

    const char* name() const override { return way->name(); }
    std::vector<std::string> stubs() const override { return way->stubs(); }
    answer<element_ptr> from_window(HWND w) override {
        return call("from_window", [&] { return way->from_window(w); });
    }
    answer<std::vector<element_ptr>> children(const uia_element& e) override {
        return call("children", [&] { return way->children(e); });
    }
    answer<element_ptr> focused() override {
        return call("focused", [&] { return way->focused(); });
    }
    answer<std::wstring> name_of(const uia_element& e) override {
        return call("name", [&] { return way->name_of(e); });
    }
    answer<long> control_type(const uia_element& e) override {
        return call("control_type", [&] { return way->control_type(e); });
    }
    answer<bool> enabled(const uia_element& e) override {
        return call("enabled", [&] { return way->enabled(e); });
    }
    answer<std::wstring> value(const uia_element& e) override {
        return call("value", [&] { return way->value(e); });
    }
    answer<bool> has_pattern(const uia_element& e, long id) override {
        return call("pattern", [&] { return way->has_pattern(e, id); });
    }
    HRESULT invoke(const uia_element& e) override {
        return call("invoke", [&] { return way->invoke(e); });
    }
    HRESULT select(const uia_element& e) override {
        return call("select", [&] { return way->select(e); });
    }
    HRESULT set_value(const uia_element& e, const std::wstring& t) override {
        return call("set_value", [&] { return way->set_value(e, t); });
    }
    HRESULT watch_focus(HWND w, std::function<void(told_element)> t) override {
        // Only the registration is timed; the handler's later runs are not.
        return call("watch_focus", [&] { return way->watch_focus(w, std::move(t)); });
    }
    HRESULT watch_notifications(const uia_element& e,
                                std::function<void(notification)> t) override {
        return call("watch_notifications",
                    [&] { return way->watch_notifications(e, std::move(t)); });
    }

  private:
    std::unique_ptr<uia_way> way;
    std::atomic<const char*> current{""};
    std::atomic<steady_clock::time_point> since{};
    std::atomic<bool> stopping{false};
    // Declared last, so that the atomics the thread reads are initialised before it starts.
    std::thread watchdog;
};

}  // namespace

std::unique_ptr<uia_way> watched(std::unique_ptr<uia_way> way, std::chrono::milliseconds limit,
                                 std::function<void(const char*)> hung) {
    return std::make_unique<watched_way>(std::move(way), limit, std::move(hung));
}
