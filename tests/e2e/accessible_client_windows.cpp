/*
 * Reads another process's window through MSAA, with the oleacc functions looked up at run time.
 * Tree reading starts at clientObject; walk then goes down from that root and hands each element
 * to a visitor, which either collects a full description or stops at the first match. Event
 * watching sets a WinEvent hook and pumps this thread's messages for the given time, since the
 * hook's callback runs only from that pump and passes its events to the caller through eventSink.
 * COM must be started on the thread first and stay up until the last object is released. Questions
 * that fail give empty texts or zeros, so one bad element does not end a walk.
 */
#include "tests/e2e/accessible_client_windows.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace vuko::e2e {
namespace {

// Defined here rather than taken from liboleacc: in a static MinGW link the
// library's IID_IAccessible can resolve to an import thunk, and oleacc then
// answers E_NOINTERFACE for the garbage it was given.
constexpr GUID kIidAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// A walk ends at these bounds even if a server's children form a cycle.
constexpr int kMaxDepth = 12;
// Counts elements over a whole walk, while kMaxChildren limits the array asked of a single object.
constexpr size_t kMaxElements = 4000;
constexpr long kMaxChildren = 2000;

// oleacc.dll from the system folder, loaded once for the whole run.
struct Oleacc {
    decltype(&AccessibleObjectFromWindow) fromWindow = nullptr;
    decltype(&AccessibleObjectFromEvent) fromEvent = nullptr;
    decltype(&AccessibleChildren) children = nullptr;
    decltype(&GetRoleTextW) roleText = nullptr;

    // False if even one function is missing. clientObject and watchEvents test this before
    // anything else, which lets the helpers below call the pointers unchecked.
    explicit operator bool() const { return fromWindow && fromEvent && children && roleText; }
};

// A name the library does not export leaves a null pointer, which makes the Oleacc test false. The
// cast goes through void* because GetProcAddress returns a generic function type unrelated to F.
template <class F>
void load(HMODULE module, const char* name, F& function) {
    function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const Oleacc& oleacc() {
    // The module is never freed, so the pointers stay valid until the process ends. A failed load
    // is remembered as well and not tried again.
    static const Oleacc loaded = [] {
        Oleacc o;
        if (HMODULE module = LoadLibraryExW(L"oleacc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
            load(module, "AccessibleObjectFromWindow", o.fromWindow);
            load(module, "AccessibleObjectFromEvent", o.fromEvent);
            load(module, "AccessibleChildren", o.children);
            load(module, "GetRoleTextW", o.roleText);
        }
        return o;
    }();
    return loaded;
}

// A VARIANT cleared when it goes out of scope.
struct Variant {
    // Clearing frees a string or releases an interface that a server put here. Use a fresh Variant
    // for each out parameter: a second answer written over the first would leak it.
    VARIANT v;
    Variant() { VariantInit(&v); }
    ~Variant() { VariantClear(&v); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
};

// Holds a plain integer, so the result needs no VariantClear.
VARIANT childId(long child) {
    VARIANT id;
    VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = child;
    return id;
}

// Takes ownership: the BSTR is freed here and must not be used afterwards. The length comes from
// SysStringLen, so zeros inside the text are kept, and a null BSTR gives empty text.
std::wstring takeText(BSTR text) {
    std::wstring out = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return out;
}

// A failed call and an element without a name both give empty text; callers can't tell them apart.
std::wstring nameOf(IAccessible* object, long child) {
    BSTR text = nullptr;
    return SUCCEEDED(object->get_accName(childId(child), &text)) ? takeText(text) : std::wstring();
}

std::wstring valueOf(IAccessible* object, long child) {
    BSTR text = nullptr;
    return SUCCEEDED(object->get_accValue(childId(child), &text)) ? takeText(text) : std::wstring();
}

// QueryInterface adds a reference of its own, so the result outlives the VARIANT that held the
// dispatch pointer. It is empty for null or for an object without IAccessible.
ComPtr<IAccessible> accessibleOf(IDispatch* dispatch) {
    ComPtr<IAccessible> object;
    if (dispatch) dispatch->QueryInterface(kIidAccessible, reinterpret_cast<void**>(object.GetAddressOf()));
    return object;
}

// The role's number (0 when a server names it by a string instead) and,
// when asked, its text.
long roleOf(IAccessible* object, long child, std::wstring* text) {
    Variant role;
    if (FAILED(object->get_accRole(childId(child), &role.v))) return 0;
    if (role.v.vt == VT_I4) {
        // The search passes null here and compares numbers only, which saves looking up the text.
        if (text) {
            wchar_t buffer[128] = {};
            oleacc().roleText(static_cast<DWORD>(role.v.lVal), buffer, 128);
            *text = buffer;
        }
        return role.v.lVal;
    }
    if (text && role.v.vt == VT_BSTR && role.v.bstrVal) text->assign(role.v.bstrVal, SysStringLen(role.v.bstrVal));
    return 0;
}

// Each property is a separate question to the server, so an element that answers only some of them
// is still returned, with defaults for the rest.
Element describe(const ComPtr<IAccessible>& object, long child, int depth) {
    Element e;
    e.object = object;
    e.child = child;
    e.depth = depth;
    const VARIANT id = childId(child);
    e.name = nameOf(object.Get(), child);
    e.value = valueOf(object.Get(), child);
    e.role = roleOf(object.Get(), child, &e.roleText);
    Variant state;
    if (SUCCEEDED(object->get_accState(id, &state.v)) && state.v.vt == VT_I4) e.state = state.v.lVal;
    ScreenBox& b = e.box;
    // The call may have filled some of the four numbers before it failed, so the box is set back
    // to zeros.
    if (FAILED(object->accLocation(&b.x, &b.y, &b.width, &b.height, id))) b = ScreenBox{};
    return e;
}

// Visits an element met by a walk (its object, its child id there, its
// depth) and says whether the walk goes on.
using Visit = std::function<bool(const ComPtr<IAccessible>&, long, int)>;

// Depth first from `object`, simple child ids and sub-objects alike, within
// the bounds above; false when `visit` stopped it.
bool walk(const ComPtr<IAccessible>& object, int depth, size_t& seen, const Visit& visit) {
    // Reaching a bound skips this branch but returns true, because false is kept for a visitor
    // that wants the walk to end.
    if (depth > kMaxDepth || seen >= kMaxElements) return true;
    ++seen;
    if (!visit(object, CHILDID_SELF, depth)) return false;
    long count = 0;
    if (FAILED(object->get_accChildCount(&count)) || count <= 0) return true;
    // The server's count is only a claim; limiting it also limits the allocation on the next line.
    count = std::min(count, kMaxChildren);
    std::vector<VARIANT> children(static_cast<size_t>(count));
    for (VARIANT& v : children) VariantInit(&v);
    long obtained = 0;
    // Fewer children than asked for may come back, so the loop below runs to obtained and not to
    // count.
    if (FAILED(oleacc().children(object.Get(), 0, count, children.data(), &obtained))) obtained = 0;
    bool goOn = true;
    for (long i = 0; i < obtained && goOn; ++i) {
        const VARIANT& v = children[static_cast<size_t>(i)];
        // A child id of CHILDID_SELF would name the object already visited above, so it is passed
        // over. Simple children can't have children of their own and are visited on the same
        // object.
        if (v.vt == VT_I4 && v.lVal != CHILDID_SELF && seen < kMaxElements) {
            ++seen;
            goOn = visit(object, v.lVal, depth + 1);
        } else if (v.vt == VT_DISPATCH) {
            // The child's own depth and element limits are checked at the start of the inner walk,
            // and a false from it ends this loop too.
            if (ComPtr<IAccessible> sub = accessibleOf(v.pdispVal)) goOn = walk(sub, depth + 1, seen, visit);
        }
    }
    // Runs after an early stop as well, and over the whole array, to release the dispatch pointers
    // that were never visited.
    for (VARIANT& v : children) VariantClear(&v);
    return goOn;
}

bool walkClient(HWND window, const Visit& visit) {
    ComPtr<IAccessible> root;
    if (FAILED(clientObject(window, root)) || !root) return false;
    size_t seen = 0;
    // The walk's own result is dropped: true from this function means that the window had a root
    // object, not that the visitor saw everything.
    walk(root, 0, seen, visit);
    return true;
}

// The hook's callback has no parameter of its own: the sink of the one
// watch running on this thread.
thread_local const std::function<void(const AccessibleEvent&)>* eventSink = nullptr;

// Four selection events collapse into fewer kinds here; an event without a kind is dropped by
// onWinEvent before it costs a call to the other process.
std::optional<EventKind> kindOf(DWORD event) {
    switch (event) {
    case EVENT_OBJECT_FOCUS: return EventKind::focus;
    case EVENT_OBJECT_SELECTION:
    case EVENT_OBJECT_SELECTIONADD:
    case EVENT_OBJECT_SELECTIONWITHIN: return EventKind::selection;
    case EVENT_SYSTEM_ALERT: return EventKind::alert;
    case EVENT_OBJECT_VALUECHANGE: return EventKind::valueChange;
    default: return std::nullopt;
    }
}

// Set by watchEvents before the hook exists and compared in onWinEvent with the process that owns
// the event's window.
DWORD watchedProcess = 0;

void CALLBACK onWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG objectId, LONG child, DWORD, DWORD) {
    const std::optional<EventKind> kind = kindOf(event);
    if (!kind || !eventSink) return;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != watchedProcess) return;
    // The event is passed on even if its object can no longer be fetched; name and value are then
    // empty.
    AccessibleEvent e{*kind, {}, {}};
    IAccessible* raw = nullptr;
    Variant id;
    if (SUCCEEDED(oleacc().fromEvent(window, static_cast<DWORD>(objectId), static_cast<DWORD>(child), &raw, &id.v))) {
        ComPtr<IAccessible> object;
        // The reference in raw already belongs to this code. Attach takes it over, where an
        // assignment would add a second one and leak the first.
        object.Attach(raw);
        // An id that is not an integer is taken to mean the object itself.
        const long resolved = id.v.vt == VT_I4 ? id.v.lVal : CHILDID_SELF;
        e.name = nameOf(object.Get(), resolved);
        e.value = valueOf(object.Get(), resolved);
    }
    (*eventSink)(e);
}

struct RoleWord {
    const char* word;
    long role;
};
// "text" means static text, while the system's ROLE_SYSTEM_TEXT, an editable field, goes by "edit"
// here.
constexpr RoleWord kRoleWords[] = {
    {"client", ROLE_SYSTEM_CLIENT},         {"pagetablist", ROLE_SYSTEM_PAGETABLIST},
    {"pagetab", ROLE_SYSTEM_PAGETAB},       {"pushbutton", ROLE_SYSTEM_PUSHBUTTON},
    {"radiobutton", ROLE_SYSTEM_RADIOBUTTON}, {"checkbutton", ROLE_SYSTEM_CHECKBUTTON},
    {"list", ROLE_SYSTEM_LIST},             {"listitem", ROLE_SYSTEM_LISTITEM},
    {"table", ROLE_SYSTEM_TABLE},           {"row", ROLE_SYSTEM_ROW},
    {"text", ROLE_SYSTEM_STATICTEXT},       {"edit", ROLE_SYSTEM_TEXT},
    {"alert", ROLE_SYSTEM_ALERT},           {"progressbar", ROLE_SYSTEM_PROGRESSBAR},
    {"chart", ROLE_SYSTEM_CHART},           {"graphic", ROLE_SYSTEM_GRAPHIC},
};

}  // namespace

// S_FALSE, for a thread where COM was already started, counts as success and needs its own
// CoUninitialize. A failed start must not be balanced by one.
ComApartment::ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
ComApartment::~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
}

// Any object held before is released first, so after a failure the caller does not go on with an
// old one.
HRESULT clientObject(HWND window, ComPtr<IAccessible>& object) {
    object.Reset();
    if (!oleacc()) return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    if (!window) return E_INVALIDARG;
    return oleacc().fromWindow(window, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
                               reinterpret_cast<void**>(object.GetAddressOf()));
}

std::vector<Element> elementsOf(HWND window) {
    std::vector<Element> out;
    walkClient(window, [&](const ComPtr<IAccessible>& object, long child, int depth) {
        out.push_back(describe(object, child, depth));
        return true;
    });
    return out;
}

std::optional<Element> findElement(HWND window, std::wstring_view name, std::optional<long> role) {
    // Only the name of each element until one matches: a walk of a few
    // hundred elements across processes costs a round trip per question.
    std::optional<Element> found;
    walkClient(window, [&](const ComPtr<IAccessible>& object, long child, int depth) {
        // The role is asked for only when the name matches, because || and && stop early.
        if (nameOf(object.Get(), child) != name || (role && roleOf(object.Get(), child, nullptr) != *role))
            return true;
        found = describe(object, child, depth);
        return false;
    });
    return found;
}

// The result is the server's own, except that an element without an object gives E_POINTER.
HRESULT doDefaultAction(const Element& element) {
    return element.object ? element.object->accDoDefaultAction(childId(element.child)) : E_POINTER;
}

std::optional<std::wstring> focusedName(HWND window) {
    ComPtr<IAccessible> object;
    if (FAILED(clientObject(window, object)) || !object) return std::nullopt;
    bool descended = false;
    for (int hop = 0; hop <= kMaxDepth; ++hop) {
        // Declared inside the loop so that each hop's answer is released before the next question.
        Variant focus;
        const HRESULT hr = object->get_accFocus(&focus.v);
        // The id may be a simple child or CHILDID_SELF; nameOf handles both on the object that
        // answered.
        if (SUCCEEDED(hr) && focus.v.vt == VT_I4) return nameOf(object.Get(), focus.v.lVal);
        if (SUCCEEDED(hr) && focus.v.vt == VT_DISPATCH) {
            ComPtr<IAccessible> next = accessibleOf(focus.v.pdispVal);
            if (!next) return std::nullopt;
            object = next;
            descended = true;
            continue;
        }
        // A sub-object named as focused that names nothing inside itself.
        if (descended) return nameOf(object.Get(), CHILDID_SELF);
        return std::nullopt;
    }
    return std::nullopt;
}

std::string_view eventWord(EventKind kind) {
    switch (kind) {
    case EventKind::focus: return "focus";
    case EventKind::selection: return "selection";
    case EventKind::alert: return "alert";
    case EventKind::valueChange: return "value";
    }
    return "?";
}

// Blocks the calling thread for the whole time, and both callbacks run on that thread. False means
// that oleacc or the hook was not available, and then ready has not run.
bool watchEvents(DWORD processId, double seconds, const std::function<void()>& ready,
                 const std::function<void(const AccessibleEvent&)>& onEvent) {
    if (!oleacc()) return false;
    eventSink = &onEvent;
    // Every process's events, sorted out by the window's process below:
    // Wine 8 delivers none to a hook bound to another process's id.
    watchedProcess = processId;
    // Out of context means that the events arrive through this thread's message queue, so
    // onWinEvent runs inside the loop below and needs no lock.
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, onWinEvent, 0, 0,
                                         WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    if (!hook) {
        eventSink = nullptr;
        return false;
    }
    // Comes after the hook is set, so whatever the caller triggers from here on is not missed.
    ready();
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    for (auto now = Clock::now(); now < end; now = Clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
        // Sleeps until a message arrives or the time is up. With under a millisecond left the wait
        // is 0 and the loop polls until the end.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // Unhooked before the sink is cleared, since onEvent belongs to the caller and may be gone
    // after the return.
    UnhookWinEvent(hook);
    eventSink = nullptr;
    return true;
}

std::optional<long> roleFromWord(std::string_view word) {
    for (const RoleWord& r : kRoleWords)
        if (word == r.word) return r.role;
    // strtol would read empty text as 0 and end on its terminator, so it would pass for a valid
    // role number.
    if (word.empty()) return std::nullopt;
    char* end = nullptr;
    const std::string text(word);
    // Base 0 accepts decimal and hexadecimal, so "42" and "0x2a" are the same role. A leading zero
    // means octal: "010" is 8. Text after the number, as in "42x", fails the check below.
    const long number = std::strtol(text.c_str(), &end, 0);
    if (end && *end == '\0') return number;
    return std::nullopt;
}

}  // namespace vuko::e2e
