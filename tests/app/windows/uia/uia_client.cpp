// Reads and works a window of another process through UI Automation, as a screen reader does,
// and reports what it got, one line each, tab-separated, in UTF-8:
//
//   uia_client WAY TITLE STEP...
//
// (or "uia_client probe FUNCTION", stub_probe.h).
// WAY is "com" (IUIAutomation) or "core" (the Uia* functions); TITLE the window's. The steps, in
// order (names are the elements' UI Automation names):
//
//   tree                      every element to depth 8: element DEPTH NAME TYPE PATTERNS ENABLED
//   watch                     listens for focus changes and notifications from here on
//   key:KEY / text:TEXT       presses a key (tab, shift+tab, down, up, return, apps, escape) or
//                             types the text
//   focus                     waits for the focus to move after a key: focus EVENT_NAME
//                             EVENT_TYPE FOCUSED_NAME FOCUSED_TYPE (- where nothing was told)
//   value:NAME:TEXT           waits until NAME's value is TEXT: value NAME VALUE
//   rows:NAME:N               waits until the table NAME has N items or more besides its header:
//                             row NAME INDEX ITEM_NAME TYPE PATTERNS, one per item
//   invoke:NAME, select:NAME:INDEX, set:NAME:TEXT
//                             Invoke, SelectionItem's Select on the table's item, Value's
//                             SetValue: call WHAT HRESULT MS
//   hammer:MS                 every element found (a walk), "hammering", then for MS
//                             milliseconds every call of the above on each of them (but keys):
//                             calls KIND COUNT LONGEST_MS HRESULTS, longest MS KIND
//   notifications             notification KIND PROCESSING TEXT for each one heard so far
//
// Every wait gives up after 20 s, reporting what it found then. Exits 0 once every step ran, 2
// when the window or the way could not be had.

#include "uia_way.h"
// after windows.h, which they need
#include <objbase.h>
#include <shellapi.h>
#include <uiautomation.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "keys.h"
#include "stub_probe.h"
#include "ui_names.h"
#include "watched_way.h"

namespace {

using std::chrono::steady_clock;
using namespace std::chrono_literals;
constexpr auto waiting = 20s;
constexpr int deepest = 8;

std::string utf8(const std::wstring& w) {
    if (w.empty()) return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(std::size_t(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

std::string hex(HRESULT hr) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%08lx", static_cast<unsigned long>(hr));
    return b;
}

// TO with S added, SEPARATOR between them when TO already holds something.
void append(std::string& to, char separator, const std::string& s) {
    if (!to.empty()) to += separator;
    to += s;
}

void say(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& f : fields) append(line, '\t', f);
    line += "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

double ms_since(steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(steady_clock::now() - t).count();
}
std::string ms(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

// What the handlers heard, read by the steps.
struct heard {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<told_element> focus;
    std::vector<notification> notifications;
};

class client {
  public:
    client(uia_way& w, HWND h) : way(w), window(h) {}

    element_ptr root() {
        answer<element_ptr> r = way.from_window(window);
        if (!r.ok()) missing("from_window", r.hr);
        return std::move(r.value);
    }

    // Every element to depth 8 below the window, the window first, in the tree's order: the
    // controls sit in widgets in widgets.
    void walk(const uia_element& e, int depth, std::vector<std::pair<int, element_ptr>>& out) {
        if (depth >= deepest) return;
        answer<std::vector<element_ptr>> kids = way.children(e);
        if (!kids.ok()) missing("children", kids.hr);
        for (element_ptr& k : kids.value) {
            const uia_element& at = *k;
            out.emplace_back(depth + 1, std::move(k));
            walk(at, depth + 1, out);
        }
    }
    std::vector<std::pair<int, element_ptr>> everything() {
        std::vector<std::pair<int, element_ptr>> all;
        element_ptr r = root();
        if (!r) return all;
        const uia_element& at = *r;
        all.emplace_back(0, std::move(r));
        walk(at, 0, all);
        return all;
    }
    element_ptr named(const std::wstring& name) {
        for (auto& [depth, e] : everything())
            if (way.name_of(*e).value == name) return std::move(e);
        return nullptr;
    }

    std::string patterns_of(const uia_element& e) {
        std::string list;
        for (const pattern_name& p : patterns_asked()) {
            const answer<bool> has = way.has_pattern(e, p.id);
            if (!has.ok()) missing(std::string("pattern ") + p.name, has.hr);
            if (has.value) append(list, ',', p.name);
        }
        return list.empty() ? "-" : list;
    }
    std::string type_of(const uia_element& e) {
        const answer<long> t = way.control_type(e);
        if (!t.ok()) missing("control_type", t.hr);
        return control_type_name(t.value);
    }

    // Each element as it is reached, so that a call that hangs leaves what came before it.
    void tree_from(const uia_element& e, int depth) {
        const answer<bool> on = way.enabled(e);
        if (!on.ok()) missing("enabled", on.hr);
        say({"element", std::to_string(depth), utf8(way.name_of(e).value), type_of(e),
             patterns_of(e), on.ok() ? (on.value ? "enabled" : "disabled") : "-"});
        if (depth >= deepest) return;
        answer<std::vector<element_ptr>> kids = way.children(e);
        if (!kids.ok()) missing("children", kids.hr);
        for (const element_ptr& k : kids.value) tree_from(*k, depth + 1);
    }
    void tree() {
        if (element_ptr r = root()) tree_from(*r, 0);
    }

    void watch() {
        const HRESULT f = way.watch_focus(window, [this](told_element e) {
            const std::lock_guard<std::mutex> guard(ears.lock);
            ears.focus.push_back(std::move(e));
            ears.changed.notify_all();
        });
        say({"watch", "focus", hex(f)});
        element_ptr r = root();
        const HRESULT n =
            r ? way.watch_notifications(*r,
                                        [this](notification told) {
                                            const std::lock_guard<std::mutex> guard(ears.lock);
                                            ears.notifications.push_back(std::move(told));
                                            ears.changed.notify_all();
                                        })
              : E_FAIL;
        say({"watch", "notifications", hex(n)});
    }

    void key(const std::string& name) {
        focused_before = focused_name();
        SetForegroundWindow(window);
        say({"key", name, press_key(name) ? "sent" : "not sent"});
    }
    void text(const std::wstring& t) {
        SetForegroundWindow(window);
        say({"text", utf8(t), type_text(t) ? "sent" : "not sent"});
    }

    std::wstring focused_name() {
        answer<element_ptr> f = way.focused();
        return f.ok() && f.value ? way.name_of(*f.value).value : std::wstring();
    }

    // The focus event the key brought, or failing one the focused element once it changed.
    void focus() {
        std::unique_lock<std::mutex> guard(ears.lock);
        const auto until = steady_clock::now() + waiting;
        told_element told{L"-", -1};
        bool got = false;
        while (steady_clock::now() < until) {
            if (!ears.focus.empty()) {
                told = ears.focus.front();
                ears.focus.pop_front();
                got = true;
                break;
            }
            guard.unlock();
            const std::wstring now = focused_name();
            guard.lock();
            // No event yet; the focused element alone shows the key's effect, and an event
            // still on its way is waited for a moment longer.
            if (now != focused_before && ears.changed.wait_for(guard, 500ms, [this] {
                    return !ears.focus.empty();
                }) == false)
                break;
            if (ears.focus.empty()) ears.changed.wait_for(guard, 50ms);
        }
        guard.unlock();
        answer<element_ptr> f = way.focused();
        if (!f.ok()) missing("focused", f.hr);
        say({"focus", got ? utf8(told.name) : "-", got ? control_type_name(told.control_type) : "-",
             f.value ? utf8(way.name_of(*f.value).value) : "-", f.value ? type_of(*f.value) : "-"});
    }

    void value(const std::wstring& name, const std::wstring& want) {
        std::wstring got;
        for (const auto until = steady_clock::now() + waiting; steady_clock::now() < until;
             std::this_thread::sleep_for(50ms)) {
            element_ptr e = named(name);
            if (!e) continue;
            const answer<std::wstring> v = way.value(*e);
            if (!v.ok()) {
                missing("value", v.hr);
                break;
            }
            got = v.value;
            if (got == want) break;
        }
        say({"value", utf8(name), utf8(got)});
    }

    std::vector<element_ptr> items_of(const uia_element& table) {
        std::vector<element_ptr> items;
        for (element_ptr& k : way.children(table).value) {
            const long t = way.control_type(*k).value;
            if (t != UIA_HeaderControlTypeId && t != UIA_ScrollBarControlTypeId)
                items.push_back(std::move(k));
        }
        return items;
    }

    void rows(const std::wstring& name, std::size_t want) {
        std::vector<element_ptr> items;
        for (const auto until = steady_clock::now() + waiting; steady_clock::now() < until;
             std::this_thread::sleep_for(50ms)) {
            element_ptr table = named(name);
            if (!table) continue;
            items = items_of(*table);
            if (items.size() >= want) break;
        }
        for (std::size_t i = 0; i < items.size(); ++i)
            say({"row", utf8(name), std::to_string(i), utf8(way.name_of(*items[i]).value),
                 type_of(*items[i]), patterns_of(*items[i])});
        if (items.empty()) say({"row", utf8(name), "none"});
    }

    void call(const std::string& what, const std::function<HRESULT()>& f) {
        const auto t = steady_clock::now();
        const HRESULT hr = f();
        say({"call", what, hex(hr), ms(ms_since(t))});
    }
    void invoke(const std::wstring& name) {
        element_ptr e = named(name);
        call("invoke " + utf8(name), [&] { return e ? way.invoke(*e) : E_INVALIDARG; });
    }
    void set(const std::wstring& name, const std::wstring& text) {
        element_ptr e = named(name);
        call("set " + utf8(name), [&] { return e ? way.set_value(*e, text) : E_INVALIDARG; });
    }
    void select(const std::wstring& name, std::size_t index) {
        element_ptr table = named(name);
        std::vector<element_ptr> items;
        if (table) items = items_of(*table);
        call("select " + utf8(name) + " " + std::to_string(index),
             [&] { return index < items.size() ? way.select(*items[index]) : E_INVALIDARG; });
    }

    // Every call a reader makes, over and over, each timed.
    void hammer(int milliseconds) {
        struct tally {
            int count = 0;
            double longest = 0;
            std::set<std::string> results;
        };
        std::map<std::string, tally> tallies;
        const auto timed = [&](const std::string& kind, const std::function<HRESULT()>& f) {
            const auto t = steady_clock::now();
            const HRESULT hr = f();
            tally& k = tallies[kind];
            ++k.count;
            k.longest = std::max(k.longest, ms_since(t));
            k.results.insert(hex(hr));
        };
        // The elements are found first, by a walk of thousands of calls, and then called on
        // for the time given: "hammering" says when that begins.
        std::vector<std::pair<int, element_ptr>> all;
        timed("walk", [&] {
            all = everything();
            return all.empty() ? E_FAIL : S_OK;
        });
        say({"hammering"});
        for (const auto until = steady_clock::now() + std::chrono::milliseconds(milliseconds);
             steady_clock::now() < until && !all.empty();) {
            for (auto& [depth, e] : all) {
                if (steady_clock::now() >= until) break;
                const uia_element& at = *e;
                timed("name", [&] { return way.name_of(at).hr; });
                timed("control_type", [&] { return way.control_type(at).hr; });
                timed("value", [&] { return way.value(at).hr; });
                for (const pattern_name& p : patterns_asked())
                    timed("pattern", [&] { return way.has_pattern(at, p.id).hr; });
                const long type = way.control_type(at).value;
                if (type == UIA_ButtonControlTypeId)
                    timed("invoke", [&] { return way.invoke(at); });
                if (type == UIA_EditControlTypeId)
                    timed("set", [&] { return way.set_value(at, L"hammered"); });
                if (type == UIA_TreeControlTypeId || type == UIA_TableControlTypeId ||
                    type == UIA_DataGridControlTypeId) {
                    std::vector<element_ptr> items = items_of(at);
                    if (!items.empty()) timed("select", [&] { return way.select(*items.front()); });
                }
                timed("focused", [&] { return way.focused().hr; });
            }
        }
        std::string slowest;
        double longest = 0;
        for (const auto& [kind, k] : tallies) {
            std::string results;
            for (const std::string& r : k.results) append(results, ',', r);
            say({"calls", kind, std::to_string(k.count), ms(k.longest), results});
            if (k.longest > longest) longest = k.longest, slowest = kind;
        }
        say({"longest", ms(longest), slowest});
    }

    void notifications() {
        const std::lock_guard<std::mutex> guard(ears.lock);
        for (const notification& n : ears.notifications)
            say({"notification", std::to_string(n.kind), std::to_string(n.processing),
                 utf8(n.text)});
        if (ears.notifications.empty()) say({"notification", "none"});
    }

    // A call that failed, once for each call and result.
    void missing(const std::string& call, HRESULT hr) {
        if (reported.insert(call + hex(hr)).second) say({"missing", call, hex(hr)});
    }

  private:
    uia_way& way;
    HWND window;
    heard ears;
    std::wstring focused_before;
    std::set<std::string> reported;
};

// The step's fields: "rows:NAME:23" is {"rows", "NAME", "23"}; the last field keeps any colon.
std::vector<std::wstring> fields(const std::wstring& step, std::size_t most) {
    std::vector<std::wstring> f;
    std::size_t from = 0;
    while (f.size() + 1 < most) {
        const std::size_t colon = step.find(L':', from);
        if (colon == std::wstring::npos) break;
        f.push_back(step.substr(from, colon - from));
        from = colon + 1;
    }
    f.push_back(step.substr(from));
    return f;
}

int run(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: uia_client com|core TITLE STEP...\n");
        return 1;
    }
    const std::wstring way_name = argv[1];
    if (way_name == L"probe") return probe(utf8(argv[2]));
    std::unique_ptr<uia_way> way =
        way_name == L"com" ? make_com_way() : make_core_way(is_wine_stub);
    if (!way) {
        say({"no way", utf8(way_name)});
        return 2;
    }
    for (const std::string& f : way->stubs()) say({"missing", f, "stub"});
    way = watched(std::move(way), 10s, [](const char* call) { say({"hung", call}); });
    HWND window = nullptr;
    for (const auto give_up = steady_clock::now() + waiting; !window;
         std::this_thread::sleep_for(50ms)) {
        window = FindWindowW(nullptr, argv[2]);
        if (!window && steady_clock::now() > give_up) {
            say({"no window"});
            return 2;
        }
    }
    client c(*way, window);
    for (int i = 3; i < argc; ++i) {
        const std::wstring step = argv[i];
        const std::vector<std::wstring> f = fields(step, 3);
        const std::wstring& what = f[0];
        const auto arg = [&](std::size_t n) { return n < f.size() ? f[n] : std::wstring(); };
        if (what == L"tree")
            c.tree();
        else if (what == L"watch")
            c.watch();
        else if (what == L"key")
            c.key(utf8(arg(1)));
        else if (what == L"text")
            c.text(fields(step, 2)[1]);
        else if (what == L"focus")
            c.focus();
        else if (what == L"value")
            c.value(arg(1), arg(2));
        else if (what == L"rows")
            c.rows(arg(1), std::wcstoul(arg(2).c_str(), nullptr, 10));
        else if (what == L"invoke")
            c.invoke(fields(step, 2)[1]);
        else if (what == L"select")
            c.select(arg(1), std::wcstoul(arg(2).c_str(), nullptr, 10));
        else if (what == L"set")
            c.set(arg(1), arg(2));
        else if (what == L"hammer")
            c.hammer(int(std::wcstol(arg(1).c_str(), nullptr, 10)));
        else if (what == L"notifications")
            c.notifications();
        else {
            say({"unknown step", utf8(step)});
            return 1;
        }
    }
    say({"done"});
    return 0;
}

}  // namespace

int main() {
    // The arguments in UTF-16, as Windows passed them: main's own cannot hold Hangul.
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return 1;
    // Multithreaded, as UI Automation's clients are: its calls are then answered on its threads.
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return 1;
    int status = 1;
    try {
        status = run(argc, argv);
    } catch (...) {
        std::fprintf(stderr, "uia_client: failed\n");
    }
    CoUninitialize();
    LocalFree(argv);
    return status;
}
