// The dashboard window: its class, its edit boxes, its message loop and
// its window procedure.
#pragma once

#include <functional>

#include "core/app.hpp"
#include "desktop/ui_services.hpp"

namespace vuko {

// What the window needs of the rest of the program, handed in by the
// program's entry.
struct DesktopLinks {
    // Closing only hides the window while the tray icon is shown.
    std::function<bool()> trayShown;
    // Starts what the first frame does not need (monitor, tray, first
    // audit); called once the window is shown and painted, or at once in
    // background.
    std::function<void()> afterFirstFrame;
    // Called on the window's thread as the window is shown or restored
    // after a time hidden or minimized, before its first frame: reads what
    // the monitor leaves out while nobody looks. May be empty.
    std::function<void()> beforeShown;
    // What the commands reach outside the window; lives as long as the window.
    UiServices* services = nullptr;
};

// Creates the window (shown unless background) and runs its message loop on
// the calling thread; returns when the window has been destroyed.
void runDesktop(App& app, bool background, DesktopLinks links);

}  // namespace vuko
