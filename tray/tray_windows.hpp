// The notification-area icon with its menu and balloons, run on a thread
// and a hidden window of its own.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

#include "collect/monitor.hpp"
#include "core/app.hpp"
#include "core/tray_menu.hpp"
#include "core/win32_windows.hpp"
#include "desktop/desktop_state.hpp"
#include "desktop/program_icon_windows.hpp"
#include "tray/tray_logic.hpp"

namespace vuko {

// The tray of one instance: its window's procedure reaches it through
// GWLP_USERDATA. It must outlive every task that may still call it.
class Tray {
public:
    Tray(App& app, DesktopState& ui, ProgramIcons& icons);
    Tray(const Tray&) = delete;
    Tray& operator=(const Tray&) = delete;

    // Runs the tray until its loop ends; call on a task of its own.
    void run();
    // Removes the icon and asks the tray window to close.
    void stop();
    // A balloon on the icon; does nothing while there is no tray window.
    void notify(std::string_view title, std::string_view text);
    // The tip with the live figures of the last pass (the name alone until then).
    void showFigures(const LiveFigures& figures);
    // True while the icon is known to be in the notification area.
    bool ready() const;

    // Every message of its window (objectProcedure).
    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void addIcon(HWND window);
    void deleteIcon(HWND window);

    App& app_;
    DesktopState& ui_;
    ProgramIcons& icons_;
    std::mutex mu_;  // guards window_ and tipText_
    HWND window_ = nullptr;
    std::string tipText_{kTrayTipName};
    std::atomic<bool> iconShown_{false};
    // Written by run before the window exists, then only read.
    HICON icon_ = nullptr;
    UINT taskbarCreated_ = 0;
};

}  // namespace vuko
