// The core functions of uiautomationcore.dll (UiaNodeFromHandle, UiaNavigate, ...), loaded when
// the client starts: MinGW-w64 has no import library for them, and Wine 8 serves these but not
// the COM client.

// The Windows headers in the order they need: windows.h (through uia_way.h) first.
// clang-format off
#include "uia_way.h"
#include <oleauto.h>
#include <uiautomation.h>
// clang-format on

#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Functions of uiautomationcore.dll that MinGW-w64's headers leave out, as Windows declares them.
using pattern_provider_fn = HRESULT(WINAPI*)(HUIANODE, PATTERNID, HUIAPATTERNOBJECT*);
using pattern_call_fn = HRESULT(WINAPI*)(HUIAPATTERNOBJECT);
using set_value_fn = HRESULT(WINAPI*)(HUIAPATTERNOBJECT, LPCWSTR);

// The table of functions found at run time. Taking decltype of a header's declaration gives the
// pointer type without referring to the function itself, so nothing has to be linked.
struct core_api {
    decltype(&UiaNodeFromHandle) node_from_handle = nullptr;
    decltype(&UiaNodeRelease) node_release = nullptr;
    decltype(&UiaGetPropertyValue) property = nullptr;
    decltype(&UiaNavigate) navigate = nullptr;
    pattern_provider_fn pattern = nullptr;
    decltype(&UiaPatternRelease) pattern_release = nullptr;
    decltype(&UiaHUiaNodeFromVariant) node_from_variant = nullptr;
    pattern_call_fn invoke = nullptr;
    pattern_call_fn select = nullptr;
    set_value_fn set_value = nullptr;
    decltype(&UiaGetRootNode) root = nullptr;
    decltype(&UiaNodeFromFocus) from_focus = nullptr;
    decltype(&UiaAddEvent) add_event = nullptr;
    decltype(&UiaRemoveEvent) remove_event = nullptr;

    // Fills the table and tells whether every function was found. The library is not freed
    // afterwards, because the pointers are good only while it stays loaded.
    bool load() {
        HMODULE dll = LoadLibraryW(L"uiautomationcore.dll");
        if (!dll) return false;
        const auto get = [dll](auto& to, const char* name) {
            to = reinterpret_cast<std::remove_reference_t<decltype(to)>>(
                reinterpret_cast<void*>(GetProcAddress(dll, name)));
            return to != nullptr;
        };
        // Joined by & rather than &&, so that each name is looked up even after one is missing.
        return get(node_from_handle, "UiaNodeFromHandle") & get(node_release, "UiaNodeRelease") &
               get(property, "UiaGetPropertyValue") & get(navigate, "UiaNavigate") &
               get(pattern, "UiaGetPatternProvider") & get(pattern_release, "UiaPatternRelease") &
               get(node_from_variant, "UiaHUiaNodeFromVariant") &
               get(invoke, "InvokePattern_Invoke") & get(select, "SelectionItemPattern_Select") &
               get(set_value, "ValuePattern_SetValue") & get(root, "UiaGetRootNode") &
               get(from_focus, "UiaNodeFromFocus") & get(add_event, "UiaAddEvent") &
               get(remove_event, "UiaRemoveEvent");
    }
};
// One table for the process. The destructors of the owners below call through it, so it must be
// loaded before any element or pattern object exists.
core_api api;

// Owns one node and releases it through the table. Copying is deleted because two owners would
// release the same node twice.
struct core_element : uia_element {
    explicit core_element(HUIANODE n) : node(n) {}
    ~core_element() override { api.node_release(node); }
    core_element(const core_element&) = delete;
    core_element& operator=(const core_element&) = delete;
    HUIANODE node;
};
// The cast is unchecked, so the element must come from core_way. The handle is borrowed and must
// not be released by the caller.
HUIANODE node_of(const uia_element& e) { return static_cast<const core_element&>(e).node; }

// Owns the data array of a navigation or a focus query. It stays null when the call has nothing to
// return. Destroying the array also clears the variants in it, with the references they hold.
struct safe_array {
    ~safe_array() {
        if (a) SafeArrayDestroy(a);
    }
    SAFEARRAY* a = nullptr;
};

// Receives the tree structure string that comes with the data. It is not read here, but it must be
// freed.
struct bstr {
    ~bstr() { SysFreeString(b); }
    BSTR b = nullptr;
};

// Owns a pattern object for the length of one call. A null p means that the element lacks the
// pattern, and then nothing is released.
struct pattern_object {
    ~pattern_object() {
        if (p) api.pattern_release(p);
    }
    HUIAPATTERNOBJECT p = nullptr;
};

// Kept at file scope because cache requests point at it rather than copy it.
UiaCondition true_condition{ConditionType_True};

// The cache request of a navigation or an event: the element alone, with the properties given.
UiaCacheRequest element_request(PROPERTYID* properties, int count) {
    // Zeroed first, so the fields not set below, such as the list of patterns, are empty. The
    // request keeps the pointer to properties, so that array must outlive it.
    UiaCacheRequest r{};
    r.pViewCondition = &true_condition;
    r.Scope = TreeScope_Element;
    r.pProperties = properties;
    r.cProperties = count;
    r.automationElementMode = AutomationElementMode_Full;
    return r;
}

// The element and the properties in row 0 of a navigation's or an event's data.
HRESULT cell(SAFEARRAY* data, LONG column, VARIANT* out) {
    if (!data) return E_POINTER;
    // Row first, then column. Column 0 is the element and the requested properties follow in their
    // order, so the first one is in column 1. SafeArrayGetElement copies the variant, and the copy
    // stays good after the array is destroyed.
    LONG at[2] = {0, column};
    return SafeArrayGetElement(data, at, out);
}

// Makes an element from column 0. Null data fails with E_POINTER through cell, so a caller for
// whom no data is a normal answer must test for it first.
answer<element_ptr> node_in(SAFEARRAY* data) {
    variant v;
    answer<element_ptr> a;
    a.hr = cell(data, 0, &v.v);
    if (!a.ok()) return a;
    HUIANODE node = nullptr;
    a.hr = api.node_from_variant(&v.v, &node);
    if (!a.ok()) return a;
    // The variant's reference becomes the element's.
    V_VT(&v.v) = VT_EMPTY;
    a.value = std::make_unique<core_element>(node);
    return a;
}

// Guards focus_told, which is written by watch_focus and read on the thread that delivers an
// event.
std::mutex told_lock;
// Global because the event callback is a plain function with no argument for context. There is
// thus one focus listener for the process, and a later watch_focus replaces it.
std::function<void(told_element)> focus_told;

// Columns 1 and 2 are the name and control type, in the order watch_focus asks for them. An event
// lacking either is dropped. Exceptions are swallowed, since one leaving a noexcept function would
// end the process.
void WINAPI focus_changed(UiaEventArgs*, SAFEARRAY* data, BSTR) noexcept {
    try {
        variant name, type;
        if (FAILED(cell(data, 1, &name.v)) || FAILED(cell(data, 2, &type.v))) return;
        // The union is read as a number only when the variant says it holds one; otherwise the
        // type is told as 0.
        told_element e{text_in(name.v), V_VT(&type.v) == VT_I4 ? V_I4(&type.v) : 0};
        const std::lock_guard<std::mutex> guard(told_lock);
        if (focus_told) focus_told(std::move(e));
    } catch (...) {
    }
}

// What each function does with null arguments: an implemented one refuses them.
HRESULT call_with_nulls(const std::string& function) {
    // Each branch calls the one function named, so that a probe learns about it alone. Another
    // name calls nothing and gives E_INVALIDARG.
    if (function == "UiaGetPatternProvider")
        return api.pattern(nullptr, UIA_InvokePatternId, nullptr);
    if (function == "InvokePattern_Invoke") return api.invoke(nullptr);
    if (function == "SelectionItemPattern_Select") return api.select(nullptr);
    if (function == "ValuePattern_SetValue") return api.set_value(nullptr, nullptr);
    if (function == "UiaNavigate")
        return api.navigate(nullptr, NavigateDirection_FirstChild, nullptr, nullptr, nullptr,
                            nullptr);
    if (function == "UiaNodeFromFocus") return api.from_focus(nullptr, nullptr, nullptr);
    if (function == "UiaAddEvent")
        return api.add_event(nullptr, UIA_AutomationFocusChangedEventId, nullptr, TreeScope_Subtree,
                             nullptr, 0, nullptr, nullptr);
    if (function == "UiaGetPropertyValue")
        return api.property(nullptr, UIA_NamePropertyId, nullptr);
    return E_INVALIDARG;
}

// The functions asked about before use. Each needs its branch in call_with_nulls: without one the
// probe would call nothing, end normally and report the function as implemented.
const std::vector<std::string> probed = {
    "UiaGetPatternProvider", "InvokePattern_Invoke", "SelectionItemPattern_Select",
    "ValuePattern_SetValue", "UiaNavigate",          "UiaNodeFromFocus",
    "UiaAddEvent",           "UiaGetPropertyValue"};

// Answers through the loaded functions, with the names found to be stubs in unimplemented. Where a
// method checks lacks, it returns E_NOTIMPL instead of making a call that would end the process.
class core_way : public uia_way {
  public:
    explicit core_way(std::set<std::string> stubs) : unimplemented(std::move(stubs)) {}
    ~core_way() override {
        if (focus_event) api.remove_event(focus_event);
    }
    const char* name() const override { return "core"; }
    std::vector<std::string> stubs() const override {
        return {unimplemented.begin(), unimplemented.end()};
    }

    answer<element_ptr> from_window(HWND window) override {
        answer<element_ptr> a;
        HUIANODE node = nullptr;
        a.hr = api.node_from_handle(window, &node);
        if (a.ok()) a.value = std::make_unique<core_element>(node);
        return a;
    }

    answer<std::vector<element_ptr>> children(const uia_element& e) override {
        answer<std::vector<element_ptr>> a;
        UiaCacheRequest request = element_request(nullptr, 0);
        // One navigation from a node. Success with an empty value means that there is no element
        // in that direction, which is how the walk over siblings ends.
        auto step = [&](HUIANODE from, NavigateDirection direction) {
            safe_array data;
            bstr tree;
            answer<element_ptr> next;
            next.hr = api.navigate(from, direction, &true_condition, &request, &data.a, &tree.b);
            // No data: no such element.
            if (next.ok() && data.a) next = node_in(data.a);
            return next;
        };
        if (lacks("UiaNavigate")) return {E_NOTIMPL, {}};
        answer<element_ptr> next = step(node_of(e), NavigateDirection_FirstChild);
        // For three children this navigates four times: to the first child, to two siblings, and
        // once more to find no data. A failure on the way ends the loop, and the children found so
        // far stay in the answer beside the failing result.
        while (next.ok() && next.value) {
            // Read before the move on the next line empties next.value. The handle stays good
            // because the element itself does not move when the vector takes its pointer or grows.
            const HUIANODE at = node_of(*next.value);
            a.value.push_back(std::move(next.value));
            next = step(at, NavigateDirection_NextSibling);
        }
        a.hr = next.hr;
        return a;
    }

    answer<element_ptr> focused() override {
        UiaCacheRequest request = element_request(nullptr, 0);
        safe_array data;
        bstr tree;
        answer<element_ptr> a;
        if (lacks("UiaNodeFromFocus")) return {E_NOTIMPL, nullptr};
        a.hr = api.from_focus(&request, &data.a, &tree.b);
        // Unlike in children, success without data becomes E_POINTER here, through node_in.
        if (a.ok()) a = node_in(data.a);
        return a;
    }

    answer<std::wstring> name_of(const uia_element& e) override {
        variant v;
        answer<std::wstring> a;
        a.hr = api.property(node_of(e), UIA_NamePropertyId, &v.v);
        a.value = text_in(v.v);
        return a;
    }
    answer<long> control_type(const uia_element& e) override {
        variant v;
        answer<long> a;
        a.hr = api.property(node_of(e), UIA_ControlTypePropertyId, &v.v);
        // A success that carries another variant type is reported as E_UNEXPECTED, so V_I4 is read
        // only from a variant that holds a VT_I4.
        if (a.ok() && V_VT(&v.v) != VT_I4) a.hr = E_UNEXPECTED;
        if (a.ok()) a.value = V_I4(&v.v);
        return a;
    }
    answer<bool> enabled(const uia_element& e) override {
        variant v;
        answer<bool> a;
        a.hr = api.property(node_of(e), UIA_IsEnabledPropertyId, &v.v);
        read_bool(a, v.v);
        return a;
    }
    answer<std::wstring> value(const uia_element& e) override {
        variant v;
        answer<std::wstring> a;
        a.hr = api.property(node_of(e), UIA_ValueValuePropertyId, &v.v);
        a.value = text_in(v.v);
        return a;
    }
    answer<bool> has_pattern(const uia_element& e, long pattern_id) override {
        pattern_object p;
        answer<bool> a;
        if (lacks("UiaGetPatternProvider")) return {E_NOTIMPL, false};
        a.hr = api.pattern(node_of(e), pattern_id, &p.p);
        // A successful call with a null object means that the element lacks the pattern.
        a.value = a.ok() && p.p;
        return a;
    }
    HRESULT invoke(const uia_element& e) override {
        pattern_object p;
        // Both are checked before the first call, as getting the pattern is of no use if it cannot
        // be invoked.
        if (lacks("UiaGetPatternProvider") || lacks("InvokePattern_Invoke")) return E_NOTIMPL;
        const HRESULT hr = api.pattern(node_of(e), UIA_InvokePatternId, &p.p);
        if (FAILED(hr)) return hr;
        // The same result as the COM way gives for a missing pattern, so callers can treat the two
        // alike.
        return p.p ? api.invoke(p.p) : UIA_E_NOTSUPPORTED;
    }
    HRESULT select(const uia_element& e) override {
        pattern_object p;
        if (lacks("UiaGetPatternProvider") || lacks("SelectionItemPattern_Select"))
            return E_NOTIMPL;
        const HRESULT hr = api.pattern(node_of(e), UIA_SelectionItemPatternId, &p.p);
        if (FAILED(hr)) return hr;
        return p.p ? api.select(p.p) : UIA_E_NOTSUPPORTED;
    }
    HRESULT set_value(const uia_element& e, const std::wstring& text) override {
        pattern_object p;
        if (lacks("UiaGetPatternProvider") || lacks("ValuePattern_SetValue")) return E_NOTIMPL;
        const HRESULT hr = api.pattern(node_of(e), UIA_ValuePatternId, &p.p);
        if (FAILED(hr)) return hr;
        // The text goes as a null-terminated string, so it ends at its first null character.
        return p.p ? api.set_value(p.p, text.c_str()) : UIA_E_NOTSUPPORTED;
    }

    // On the desktop's root, as a reader listens for the focus wherever it goes.
    HRESULT watch_focus(HWND, std::function<void(told_element)> told) override {
        {
            // The listener is in place before the event is registered, so an event arriving at
            // once finds it. The lock is let go before the calls below, because focus_changed
            // takes it too and UI Automation could be waiting on that callback.
            const std::lock_guard<std::mutex> guard(told_lock);
            focus_told = std::move(told);
        }
        if (lacks("UiaAddEvent")) return E_NOTIMPL;
        HUIANODE root = nullptr;
        HRESULT hr = api.root(&root);
        if (FAILED(hr)) return hr;
        // This order decides the columns that focus_changed reads: name in 1, control type in 2.
        static PROPERTYID spoken[] = {UIA_NamePropertyId, UIA_ControlTypePropertyId};
        UiaCacheRequest request = element_request(spoken, 2);
        hr = api.add_event(root, UIA_AutomationFocusChangedEventId, focus_changed,
                           TreeScope_Subtree, nullptr, 0, &request, &focus_event);
        // The root is needed only to register the event, and is released whether or not that
        // worked.
        api.node_release(root);
        return hr;
    }
    // The core functions have no notification event.
    HRESULT watch_notifications(const uia_element&, std::function<void(notification)>) override {
        return E_NOTIMPL;
    }

  private:
    bool lacks(const std::string& function) const { return unimplemented.count(function) != 0; }
    std::set<std::string> unimplemented;
    // Null until watch_focus has registered the event; the destructor removes it only if it is
    // set.
    HUIAEVENT focus_event = nullptr;
};

}  // namespace

std::unique_ptr<uia_way> make_core_way(const std::function<bool(const std::string&)>& is_stub) {
    if (!api.node_from_handle && !api.load()) return nullptr;
    std::set<std::string> stubs;
    // Asked once for each name, before any of them is called in this process. With is_wine_stub
    // each question starts a child process and waits for it.
    for (const std::string& f : probed)
        if (is_stub(f)) stubs.insert(f);
    return std::make_unique<core_way>(std::move(stubs));
}

// Returns 0 whenever the function came back, whatever HRESULT it gave, and 1 when the library or
// one of its functions is missing. A stub raises instead, so the return is never reached.
int call_core_function(const std::string& function) {
    if (!api.load()) return 1;
    call_with_nulls(function);
    return 0;
}
