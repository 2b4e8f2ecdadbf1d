// Asks a window of another process, as Windows and its tools do, whether it is alive: every
// 20 ms a WM_NULL sent with SendMessageTimeout, and IsHungAppWindow beside it. Prints the longest
// wait for an answer and when it began (from the first question), and how often the window was
// found hung or did not answer at all.
//
//   window_answer_probe TITLE MILLISECONDS
//
// Waits up to 10 s for a top-level window of that title to appear, then asks for MILLISECONDS.
// Exits 0 once it has asked, 2 when no such window appeared.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>
#include <thread>

namespace {

using std::chrono::steady_clock;
using namespace std::chrono_literals;

}  // namespace

int main() {
    // The arguments as Windows passed them, in UTF-16: main's own are in the ANSI code page,
    // which cannot hold a Korean title.
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc != 3) {
        std::fprintf(stderr, "usage: window_answer_probe TITLE MILLISECONDS\n");
        return 1;
    }
    const std::wstring title = argv[1];
    const auto asking = std::chrono::milliseconds(std::wcstol(argv[2], nullptr, 10));
    LocalFree(argv);

    HWND window = nullptr;
    for (const auto give_up = steady_clock::now() + 10s; !window;
         std::this_thread::sleep_for(20ms)) {
        window = FindWindowW(nullptr, title.c_str());
        if (!window && steady_clock::now() > give_up) {
            std::printf("no window\n");
            return 2;
        }
    }

    double longest_ms = 0, longest_at_ms = 0;
    int asked = 0, hung = 0, unanswered = 0;
    const auto began = steady_clock::now();
    for (const auto until = began + asking; steady_clock::now() < until;
         std::this_thread::sleep_for(20ms)) {
        DWORD_PTR result = 0;
        const auto start = steady_clock::now();
        const LRESULT answered =
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
        const std::chrono::duration<double, std::milli> took = steady_clock::now() - start;
        ++asked;
        if (!answered) ++unanswered;
        if (IsHungAppWindow(window)) ++hung;
        if (took.count() > longest_ms) {
            longest_ms = took.count();
            longest_at_ms = std::chrono::duration<double, std::milli>(start - began).count();
        }
    }
    std::printf("asked %d longest_ms %.1f at_ms %.0f hung %d unanswered %d\n", asked, longest_ms,
                longest_at_ms, hung, unanswered);
    return 0;
}
