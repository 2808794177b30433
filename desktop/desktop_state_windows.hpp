// The operations through which other tasks reach the dashboard window.
#pragma once

#include <string>

#include "core/single_instance_windows.hpp"
#include "core/win32_windows.hpp"
#include "desktop/desktop_state.hpp"

namespace vuko {

inline HWND asWindow(WindowHandle h) { return reinterpret_cast<HWND>(h); }
inline WindowHandle asWindowHandle(HWND h) { return reinterpret_cast<WindowHandle>(h); }

// Asks for a repaint of the whole window; returns at once. Any task.
void paintSoon(DesktopState& ui);
// Something the window may show has changed (a monitor pass): the window
// repaints at once if what its frame shows is no longer current; a window
// not on the screen is painted when it is shown again. Any task.
void refreshSoon(DesktopState& ui);
// The window is on the screen: shown and not minimised. Any task.
// The dashboard window, null before it exists and after it has gone.
HWND mainWindowOf(DesktopState& ui);

bool desktopShown(DesktopState& ui);
// The private message refreshSoon posts.
inline constexpr UINT kRefreshMessage = WM_APP + 2;
// Restores, shows and raises this dashboard's window (a second start asks
// the running instance through kShowRequestMessage instead).
void showDesktop(DesktopState& ui);
// Shows and places each edit box where its row says, while its row says it
// is shown, and hides it elsewhere.
void controlsVisibility(DesktopState& ui);
// The edit box's text (at most 511 characters) without surrounding white
// space.
std::string textControl(WindowHandle box);

}  // namespace vuko
