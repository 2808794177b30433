// The dashboard's client area as an IAccessible whose children are the
// elements of the last painted frame, so screen readers (and the tests)
// read the painted dashboard by name. It lives on the window's thread, a
// single-threaded apartment: COM brings every call there.
#pragma once

#include "core/win32_windows.hpp"

#include <vector>

#include "desktop/accessible_events.hpp"
#include "desktop/desktop_state.hpp"

namespace vuko {

class DashboardAccessible;

// Kept with the window, on its thread.
class AccessibleRoot {
public:
    AccessibleRoot() = default;
    AccessibleRoot(const AccessibleRoot&) = delete;
    AccessibleRoot& operator=(const AccessibleRoot&) = delete;
    ~AccessibleRoot() { windowGone(); }

    // WM_GETOBJECT: the client object for OBJID_CLIENT; 0 (the system's
    // answer) for anything else. commandMessage is posted to run a default
    // action's command on the window's thread.
    LRESULT answer(HWND window, DesktopState& ui, UINT commandMessage, WPARAM wParam, LPARAM lParam);
    // From now on every call on the object fails with CO_E_OBJNOTCONNECTED.
    void windowGone();

private:
    DashboardAccessible* object_ = nullptr;
};

// Tells the events to whoever listens (NotifyWinEvent).
void notifyAccessibleEvents(HWND window, const std::vector<AccessibleEvent>& events);

}  // namespace vuko
