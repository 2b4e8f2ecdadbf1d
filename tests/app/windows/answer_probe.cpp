// Asks a window of another process, as Windows and its tools do, whether it is alive: every
// 20 ms a WM_NULL sent with SendMessageTimeout, and IsHungAppWindow beside it. Prints the longest
// wait for an answer and how often the window was found hung or did not answer at all.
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

using std::chrono::steady_clock;
using namespace std::chrono_literals;

std::wstring from_utf8(const char* text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (n <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), n);
    wide.resize(static_cast<std::size_t>(n - 1));
    return wide;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_answer_probe TITLE MILLISECONDS\n");
        return 1;
    }
    const std::wstring title = from_utf8(argv[1]);
    const auto asking = std::chrono::milliseconds(std::stol(argv[2]));

    HWND window = nullptr;
    for (const auto give_up = steady_clock::now() + 10s; !window;
         std::this_thread::sleep_for(20ms)) {
        window = FindWindowW(nullptr, title.c_str());
        if (!window && steady_clock::now() > give_up) {
            std::printf("no window\n");
            return 2;
        }
    }

    double longest_ms = 0;
    int asked = 0, hung = 0, unanswered = 0;
    for (const auto until = steady_clock::now() + asking; steady_clock::now() < until;
         std::this_thread::sleep_for(20ms)) {
        DWORD_PTR result = 0;
        const auto start = steady_clock::now();
        const LRESULT answered =
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
        const std::chrono::duration<double, std::milli> took = steady_clock::now() - start;
        ++asked;
        if (!answered) ++unanswered;
        if (IsHungAppWindow(window)) ++hung;
        longest_ms = std::max(longest_ms, took.count());
    }
    std::printf("asked %d longest_ms %.1f hung %d unanswered %d\n", asked, longest_ms, hung,
                unanswered);
    return 0;
}
