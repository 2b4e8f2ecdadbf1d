/*
 * Finds out whether calling a function ends the process, by letting a child process make the call.
 * is_wine_stub starts this program again with "probe" and the name, then judges by the exit code.
 * In the child, probe installs the filter before the call, so that an exception becomes that code.
 */
#include "stub_probe.h"

#include <vector>

#include "uia_way.h"

namespace {

constexpr DWORD raised = 3;

// Exits inside the filter, before the system's own handling of a crash can start.
LONG WINAPI end_quietly(EXCEPTION_POINTERS*) noexcept { ExitProcess(raised); }

struct handle {
    ~handle() {
        if (h) CloseHandle(h);
    }
    HANDLE h = nullptr;
};

}  // namespace

bool is_wine_stub(const std::string& function) {
    std::vector<wchar_t> self(MAX_PATH * 4);
    if (!GetModuleFileNameW(nullptr, self.data(), DWORD(self.size()))) return false;
    // The path is quoted because it may hold spaces. CreateProcessW may write to the command line,
    // so it needs this buffer of its own.
    std::wstring line = L"\"" + std::wstring(self.data()) + L"\" probe " +
                        std::wstring(function.begin(), function.end());
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start,
                        &child))
        return false;
    handle process{child.hProcess}, thread{child.hThread};
    DWORD code = 0;
    if (WaitForSingleObject(process.h, 20000) != WAIT_OBJECT_0) {
        TerminateProcess(process.h, 1);
        return true;  // it did not return: the debugger took it
    }
    // Any other code, such as 1 for a library that did not load, does not count as a stub.
    return GetExitCodeProcess(process.h, &code) && code == raised;
}

int probe(const std::string& function) {
    SetUnhandledExceptionFilter(end_quietly);
    return call_core_function(function);
}
