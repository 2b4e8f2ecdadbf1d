#pragma once

// A screen reader's way into UI Automation, as the client test uses it: the COM client
// (IUIAutomation, what NVDA uses) or the core functions beneath it (UiaNodeFromHandle, ...), which
// are all that some Wine versions serve. Each call answers with the HRESULT it got, so that what a
// Wine version lacks is reported rather than hidden.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
// clang-format off
#include <windows.h>
#include <oleauto.h>
// clang-format on

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A VARIANT that is cleared however its scope ends.
struct variant {
    variant() { VariantInit(&v); }
    ~variant() { VariantClear(&v); }
    variant(const variant&) = delete;
    variant& operator=(const variant&) = delete;
    VARIANT v;
};

struct uia_element {
    virtual ~uia_element() = default;
};
using element_ptr = std::unique_ptr<uia_element>;

// What an event names: the element's name and control type as the reader would speak them.
struct told_element {
    std::wstring name;
    long control_type = 0;
};

struct notification {
    long kind = 0, processing = 0;
    std::wstring text;
};

template <typename T>
struct answer {
    HRESULT hr = E_FAIL;
    T value{};
    bool ok() const { return SUCCEEDED(hr); }
};

// A property's text: a BSTR's, empty for anything else.
inline std::wstring text_in(const VARIANT& v) {
    return V_VT(&v) == VT_BSTR && V_BSTR(&v) ? std::wstring(V_BSTR(&v)) : std::wstring();
}

// A property that is a VT_BOOL, read into an answer whose call succeeded; another type fails it.
inline void read_bool(answer<bool>& a, const VARIANT& v) {
    if (a.ok() && V_VT(&v) != VT_BOOL) a.hr = E_UNEXPECTED;
    if (a.ok()) a.value = V_BOOL(&v) != VARIANT_FALSE;
}

class uia_way {
  public:
    virtual ~uia_way() = default;
    virtual const char* name() const = 0;
    // The functions this way found to be stubs that end the process when called (Wine's).
    virtual std::vector<std::string> stubs() const { return {}; }
    virtual answer<element_ptr> from_window(HWND window) = 0;
    virtual answer<std::vector<element_ptr>> children(const uia_element& e) = 0;
    // The element that has the keyboard focus, as UI Automation tells it.
    virtual answer<element_ptr> focused() = 0;
    virtual answer<std::wstring> name_of(const uia_element& e) = 0;
    virtual answer<long> control_type(const uia_element& e) = 0;
    virtual answer<bool> enabled(const uia_element& e) = 0;
    virtual answer<std::wstring> value(const uia_element& e) = 0;
    // Whether the element gives a provider for the pattern, asked as a reader asks for it.
    virtual answer<bool> has_pattern(const uia_element& e, long pattern_id) = 0;
    virtual HRESULT invoke(const uia_element& e) = 0;
    virtual HRESULT select(const uia_element& e) = 0;
    virtual HRESULT set_value(const uia_element& e, const std::wstring& text) = 0;
    // The handlers are called on UI Automation's own threads.
    virtual HRESULT watch_focus(HWND window, std::function<void(told_element)> told) = 0;
    virtual HRESULT watch_notifications(const uia_element& window,
                                        std::function<void(notification)> told) = 0;
};

// IS_STUB says whether calling a function of uiautomationcore.dll ends the process, as Wine's
// unimplemented functions do; those are then never called.
std::unique_ptr<uia_way> make_core_way(const std::function<bool(const std::string&)>& is_stub);
// Calls the function with null arguments, which an implemented one refuses: for IS_STUB's probe.
int call_core_function(const std::string& function);
std::unique_ptr<uia_way> make_com_way();
