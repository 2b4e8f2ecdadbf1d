// The COM client of UI Automation (CUIAutomation, IUIAutomation), as NVDA reads a window: Wine 10
// registers it, Wine 8 does not (CoCreateInstance gives REGDB_E_CLASSNOTREG).

// The Windows headers in the order they need: windows.h (through uia_way.h), then initguid.h,
// so that the interfaces' and classes' GUIDs are defined here, where they are used.
// clang-format off
#include "uia_way.h"
#include <initguid.h>
#include <uiautomation.h>
// clang-format on

#include <atomic>
#include <mutex>
#include <utility>

namespace {

// An owning pointer to one COM interface: what it takes at construction or through put() is one
// reference, given back in the destructor. A copy adds a reference of its own. Assignment is
// deleted, so a pointer held here is never swapped for another behind the holder's back.
template <typename T>
struct com_ptr {
    com_ptr() = default;
    // Takes over the caller's reference without an AddRef, so an object fresh from a COM call or
    // from new ends with exactly one owner.
    explicit com_ptr(T* taken) : p(taken) {}
    com_ptr(const com_ptr& o) : p(o.p) {
        if (p) p->AddRef();
    }
    com_ptr& operator=(const com_ptr&) = delete;
    ~com_ptr() {
        if (p) p->Release();
    }
    T* operator->() const { return p; }
    // The address for a COM out parameter. It does not release what is already held, so pass it
    // only while p is still null, or that reference leaks.
    T** put() { return &p; }
    T* p = nullptr;
};

// Owns one BSTR, either made from a wide string or filled in by a call through &b. A null b is
// fine throughout: SysFreeString ignores it and text() gives an empty string.
struct bstr {
    bstr() = default;
    explicit bstr(const std::wstring& s) : b(SysAllocStringLen(s.data(), UINT(s.size()))) {}
    ~bstr() { SysFreeString(b); }
    bstr(const bstr&) = delete;
    bstr& operator=(const bstr&) = delete;
    // The length comes from the BSTR's own count, not from a terminator, so a null character
    // inside the text is kept.
    std::wstring text() const { return b ? std::wstring(b, SysStringLen(b)) : std::wstring(); }
    BSTR b = nullptr;
};

// The element as the COM client holds it. It takes over the reference it is given, and the
// interface is released when the element is destroyed.
struct com_element : uia_element {
    explicit com_element(IUIAutomationElement* taken) : e(taken) {}
    com_ptr<IUIAutomationElement> e;
};
// The cast is unchecked: the element must have been made by this way, as one from core_way holds a
// HUIANODE instead. The pointer is borrowed and is valid only while the element lives.
IUIAutomationElement* of(const uia_element& e) { return static_cast<const com_element&>(e).e.p; }

// A handler object of UI Automation's events: free-threaded, called on UI Automation's threads.
template <typename Handler>
class handler_base : public Handler {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        // Only these two interfaces are answered. The reference added below belongs to the caller,
        // and a refusal must leave a null in out, as COM requires.
        if (riid == __uuidof(IUnknown) || riid == __uuidof(Handler)) {
            *out = static_cast<Handler*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the object may be gone after the delete, and
        // because another thread may change refs between a decrement and a second read.
        const ULONG left = --refs;
        if (left == 0) delete this;
        return left;
    }

  protected:
    virtual ~handler_base() = default;
    // Starts at 1, the creator's reference, which the com_ptr made around a new handler takes
    // over.
    std::atomic<ULONG> refs{1};
};

// Turns a focus event into a told_element and passes it to the callback. A property that cannot be
// read keeps its default, so the event is still told.
class focus_handler : public handler_base<IUIAutomationFocusChangedEventHandler> {
  public:
    explicit focus_handler(std::function<void(told_element)> t) : told(std::move(t)) {}
    HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement* sender) override {
        // No C++ exception may cross the COM boundary into UI Automation, so one thrown by the
        // callback or by an allocation becomes E_FAIL.
        try {
            if (!sender) return E_POINTER;
            told_element e;
            bstr name;
            if (SUCCEEDED(sender->get_CurrentName(&name.b))) e.name = name.text();
            CONTROLTYPEID type = 0;
            if (SUCCEEDED(sender->get_CurrentControlType(&type))) e.control_type = type;
            // Taken only after the name and type are read, so that those calls to the element do
            // not hold up another event. It keeps the callback from running on two threads at
            // once.
            const std::lock_guard<std::mutex> guard(lock);
            told(std::move(e));
            return S_OK;
        } catch (...) {
            return E_FAIL;
        }
    }

  private:
    std::mutex lock;
    std::function<void(told_element)> told;
};

// Passes on a notification's kind, processing and text, and ignores the sender and the activity's
// identifier. A null text becomes an empty string.
class notification_handler : public handler_base<IUIAutomationNotificationEventHandler> {
  public:
    explicit notification_handler(std::function<void(notification)> t) : told(std::move(t)) {}
    HRESULT STDMETHODCALLTYPE HandleNotificationEvent(IUIAutomationElement*, NotificationKind kind,
                                                      NotificationProcessing processing, BSTR text,
                                                      BSTR) override {
        try {
            notification n{kind, processing, text ? std::wstring(text) : std::wstring()};
            const std::lock_guard<std::mutex> guard(lock);
            told(std::move(n));
            return S_OK;
        } catch (...) {
            return E_FAIL;
        }
    }

  private:
    std::mutex lock;
    std::function<void(notification)> told;
};

// The pattern interface each pattern is asked for as, by GetCurrentPatternAs.
REFIID pattern_interface(long pattern_id) {
    // Patterns without a case, such as UIA_TogglePatternId, are asked for as IUnknown, which every
    // COM object answers. That is enough for has_pattern, which only tests whether an object comes
    // back.
    switch (pattern_id) {
        case UIA_InvokePatternId:
            return __uuidof(IUIAutomationInvokePattern);
        case UIA_SelectionPatternId:
            return __uuidof(IUIAutomationSelectionPattern);
        case UIA_ValuePatternId:
            return __uuidof(IUIAutomationValuePattern);
        case UIA_ExpandCollapsePatternId:
            return __uuidof(IUIAutomationExpandCollapsePattern);
        case UIA_GridPatternId:
            return __uuidof(IUIAutomationGridPattern);
        case UIA_GridItemPatternId:
            return __uuidof(IUIAutomationGridItemPattern);
        case UIA_SelectionItemPatternId:
            return __uuidof(IUIAutomationSelectionItemPattern);
        case UIA_TablePatternId:
            return __uuidof(IUIAutomationTablePattern);
        case UIA_TableItemPatternId:
            return __uuidof(IUIAutomationTableItemPattern);
        case UIA_TextPatternId:
            return __uuidof(IUIAutomationTextPattern);
        case UIA_WindowPatternId:
            return __uuidof(IUIAutomationWindowPattern);
        default:
            return __uuidof(IUnknown);
    }
}

// Fetches a pattern as its typed interface. An element without the pattern can answer with success
// and a null pointer, which is turned into UIA_E_NOTSUPPORTED, so callers may use out after
// checking the result alone.
template <typename Pattern>
HRESULT pattern_as(const uia_element& e, long pattern_id, com_ptr<Pattern>& out) {
    const HRESULT hr = of(e)->GetCurrentPatternAs(pattern_id, __uuidof(Pattern),
                                                  reinterpret_cast<void**>(out.put()));
    if (FAILED(hr)) return hr;
    return out.p ? S_OK : UIA_E_NOTSUPPORTED;
}

// Answers each question with a call on the IUIAutomation object and hands the HRESULT back in the
// answer. Elements passed in must be ones this class returned.
class com_way : public uia_way {
  public:
    explicit com_way(IUIAutomation* taken) : uia(taken) {}
    // The handlers are removed while uia is still held, since members are destroyed only after
    // this body has run.
    ~com_way() override { uia->RemoveAllEventHandlers(); }
    const char* name() const override { return "com"; }

    answer<element_ptr> from_window(HWND window) override {
        answer<element_ptr> a;
        IUIAutomationElement* e = nullptr;
        a.hr = uia->ElementFromHandle(window, &e);
        // The element is wrapped only when there is one. Success with a null pointer leaves the
        // value empty, so callers check the value as well as the result.
        if (a.ok() && e) a.value = std::make_unique<com_element>(e);
        return a;
    }
    answer<std::vector<element_ptr>> children(const uia_element& e) override {
        answer<std::vector<element_ptr>> a;
        // FindAll needs a condition, and this one holds for every element, so with
        // TreeScope_Children the result is the direct children alone.
        com_ptr<IUIAutomationCondition> all;
        a.hr = uia->CreateTrueCondition(all.put());
        if (!a.ok()) return a;
        com_ptr<IUIAutomationElementArray> found;
        a.hr = of(e)->FindAll(TreeScope_Children, all.p, found.put());
        if (!a.ok() || !found.p) return a;
        int count = 0;
        a.hr = found->get_Length(&count);
        // Stops at the first failure but keeps what was read: with a count of 3 and a failure at
        // index 1, the answer holds one child and the failing result.
        for (int i = 0; a.ok() && i < count; ++i) {
            IUIAutomationElement* child = nullptr;
            a.hr = found->GetElement(i, &child);
            if (a.ok() && child) a.value.push_back(std::make_unique<com_element>(child));
        }
        return a;
    }
    answer<element_ptr> focused() override {
        answer<element_ptr> a;
        IUIAutomationElement* e = nullptr;
        a.hr = uia->GetFocusedElement(&e);
        if (a.ok() && e) a.value = std::make_unique<com_element>(e);
        return a;
    }
    answer<std::wstring> name_of(const uia_element& e) override {
        bstr name;
        answer<std::wstring> a;
        a.hr = of(e)->get_CurrentName(&name.b);
        // After a failed call the BSTR is still null, so the value is an empty string.
        a.value = name.text();
        return a;
    }
    answer<long> control_type(const uia_element& e) override {
        CONTROLTYPEID type = 0;
        answer<long> a;
        a.hr = of(e)->get_CurrentControlType(&type);
        a.value = type;
        return a;
    }
    answer<bool> enabled(const uia_element& e) override {
        variant v;
        answer<bool> a;
        a.hr = of(e)->GetCurrentPropertyValue(UIA_IsEnabledPropertyId, &v.v);
        read_bool(a, v.v);
        return a;
    }
    answer<std::wstring> value(const uia_element& e) override {
        variant v;
        answer<std::wstring> a;
        a.hr = of(e)->GetCurrentPropertyValue(UIA_ValueValuePropertyId, &v.v);
        if (a.ok()) a.value = text_in(v.v);
        return a;
    }
    answer<bool> has_pattern(const uia_element& e, long pattern_id) override {
        answer<bool> a;
        // Whatever interface was asked for is held as IUnknown, which is all that its release
        // needs.
        com_ptr<IUnknown> p;
        a.hr = of(e)->GetCurrentPatternAs(pattern_id, pattern_interface(pattern_id),
                                          reinterpret_cast<void**>(p.put()));
        // True needs both a successful call and an object, as success with null means that the
        // element lacks the pattern.
        a.value = a.ok() && p.p;
        return a;
    }
    HRESULT invoke(const uia_element& e) override {
        com_ptr<IUIAutomationInvokePattern> p;
        const HRESULT hr = pattern_as(e, UIA_InvokePatternId, p);
        return FAILED(hr) ? hr : p->Invoke();
    }
    HRESULT select(const uia_element& e) override {
        com_ptr<IUIAutomationSelectionItemPattern> p;
        const HRESULT hr = pattern_as(e, UIA_SelectionItemPatternId, p);
        return FAILED(hr) ? hr : p->Select();
    }
    HRESULT set_value(const uia_element& e, const std::wstring& text) override {
        com_ptr<IUIAutomationValuePattern> p;
        HRESULT hr = pattern_as(e, UIA_ValuePatternId, p);
        if (FAILED(hr)) return hr;
        // SetValue takes a BSTR, so the text is copied into one that is freed when this method
        // returns.
        bstr b(text);
        return p->SetValue(b.b);
    }
    HRESULT watch_focus(HWND, std::function<void(told_element)> told) override {
        // The local pointer owns the handler's first reference. UI Automation adds its own when it
        // accepts the handler, which then outlives this call; if it refuses, the handler is
        // deleted here.
        com_ptr<IUIAutomationFocusChangedEventHandler> handler(new focus_handler(std::move(told)));
        return uia->AddFocusChangedEventHandler(nullptr, handler.p);
    }
    HRESULT watch_notifications(const uia_element& window,
                                std::function<void(notification)> told) override {
        // Notification events came with IUIAutomation5. A client object without it fails this
        // query, and the caller gets that result.
        com_ptr<IUIAutomation5> five;
        HRESULT hr =
            uia->QueryInterface(__uuidof(IUIAutomation5), reinterpret_cast<void**>(five.put()));
        if (FAILED(hr)) return hr;
        com_ptr<IUIAutomationNotificationEventHandler> handler(
            new notification_handler(std::move(told)));
        // Subtree covers the window itself and everything below it, so a notification raised by
        // any control inside is heard.
        return five->AddNotificationEventHandler(of(window), TreeScope_Subtree, nullptr, handler.p);
    }

  private:
    com_ptr<IUIAutomation> uia;
};

}  // namespace

// Gives null when neither class can be created. COM must already be initialized on the calling
// thread. The second class is tried only if the first fails, so at most one object is made, and
// com_way takes over its reference.
std::unique_ptr<uia_way> make_com_way() {
    IUIAutomation* uia = nullptr;
    // CUIAutomation8 first, whose client has IUIAutomation5's notification events.
    if (FAILED(CoCreateInstance(CLSID_CUIAutomation8, nullptr, CLSCTX_INPROC_SERVER,
                                __uuidof(IUIAutomation), reinterpret_cast<void**>(&uia))) &&
        FAILED(CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER,
                                __uuidof(IUIAutomation), reinterpret_cast<void**>(&uia))))
        return nullptr;
    return std::make_unique<com_way>(uia);
}
