// What a screen reader gets of a window, read through MSAA from another
// process: the elements under the window's client object, found by name.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/win32_windows.hpp"

#include <oleacc.h>
#include <wrl/client.h>

namespace vuko::e2e {

using Microsoft::WRL::ComPtr;

// COM on this thread as a single-threaded apartment: oleacc's proxies and
// out-of-context WinEvent hooks answer through the thread's messages.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    bool ok() const { return SUCCEEDED(result_); }

private:
    HRESULT result_;
};

struct ScreenBox {
    long x = 0, y = 0, width = 0, height = 0;
};

// One element: the object that answers for it and its child id there
// (CHILDID_SELF when the object is the element itself).
struct Element {
    ComPtr<IAccessible> object;
    long child = CHILDID_SELF;
    int depth = 0;
    long role = 0;
    std::wstring roleText;
    long state = 0;
    ScreenBox box;
    std::wstring name;
    std::wstring value;
};

// The client object of a window (OBJID_CLIENT), as any client gets it.
HRESULT clientObject(HWND window, ComPtr<IAccessible>& object);

// The client object and everything under it, depth first; simple child ids
// and sub-objects alike. Empty when the window has no object.
std::vector<Element> elementsOf(HWND window);

// The first element, in walking order, whose name is exactly `name` (and
// whose role is `role`, when given).
std::optional<Element> findElement(HWND window, std::wstring_view name, std::optional<long> role);

// Runs the element's default action, as a screen reader's user does.
HRESULT doDefaultAction(const Element& element);

// The name of the element accFocus names, following sub-objects down;
// nothing when no element has the focus.
std::optional<std::wstring> focusedName(HWND window);

// The kinds of WinEvent a screen reader speaks from.
enum class EventKind { focus, selection, alert, valueChange };
struct AccessibleEvent {
    EventKind kind;
    std::wstring name;
    std::wstring value;
};
std::string_view eventWord(EventKind kind);

// Receives the focus, selection, alert and value-change events of a
// process for `seconds` (an out-of-context hook, as a screen reader sets
// one), each with its element's name and value. `ready` runs once the
// hook is in place.
bool watchEvents(DWORD processId, double seconds, const std::function<void()>& ready,
                 const std::function<void(const AccessibleEvent&)>& onEvent);

// An element's role by its name in the tests ("pagetab", "pushbutton", …)
// or by number.
std::optional<long> roleFromWord(std::string_view word);

}  // namespace vuko::e2e
