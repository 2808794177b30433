// The dashboard window: its class, its edit boxes, its message loop and its
// window procedure, and everything the window's thread keeps between
// messages, as one object that its window reaches through GWLP_USERDATA.
#pragma once

#include <functional>
#include <optional>

#include "core/app.hpp"
#include "core/win32_windows.hpp"
#include "desktop/accessible_events.hpp"
#include "desktop/command.hpp"
#include "desktop/dashboard_accessible_windows.hpp"
#include "desktop/desktop_state.hpp"
#include "desktop/edit_boxes_windows.hpp"
#include "desktop/font_cache_windows.hpp"
#include "desktop/frame.hpp"
#include "desktop/program_icon_windows.hpp"
#include "desktop/repaint_rule.hpp"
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

// The edit boxes' font: the dashboard's UI font at the window's DPI, made
// again when the DPI changes and never shared between two DPIs.
class EditBoxFont {
public:
    EditBoxFont() = default;
    EditBoxFont(const EditBoxFont&) = delete;
    EditBoxFont& operator=(const EditBoxFont&) = delete;
    ~EditBoxFont();
    void apply(int32_t dpi, const EditBoxWindows& boxes);

private:
    HFONT font_ = nullptr;
    int32_t dpi_ = 0;
};

class DashboardWindow {
public:
    DashboardWindow(App& app, ProgramIcons& icons);
    DashboardWindow(const DashboardWindow&) = delete;
    DashboardWindow& operator=(const DashboardWindow&) = delete;

    // What the window shows; other tasks reach it under its uiMu.
    DesktopState& state() { return ui_; }
    // Creates the window (shown unless background) and runs its message
    // loop on the calling thread; returns when the window has been
    // destroyed. Tasks may still use state() after that.
    void run(bool background, DesktopLinks links);

    // Every message of its window (objectProcedure).
    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void runCommand(const Command& command);
    FrameInputs currentInputs(HWND window);
    void onRefresh(HWND window);
    Tab shownTab();
    void tickWhileShown();
    void onMouseWheel(int32_t delta);
    void onLeftButtonUp(LPARAM lParam);
    void runPendingCommands();
    void windowPaint(HWND window);
    void onDpiChanged(HWND window, WPARAM wParam, LPARAM lParam);
    void giveKeyboardFocus(HWND window);
    bool dashboardKey(HWND window, const MSG& msg);

    App& app_;
    ProgramIcons& icons_;
    DesktopState ui_;
    // Set by run before the window exists; used on its thread.
    DesktopLinks links_;
    // The rest belongs to the window's thread.
    AccessibleRoot accessible_;
    ToldFrame told_;  // what the last frame told screen readers
    RepaintRule repaintRule_;
    FontCache fonts_;
    EditBoxFont editFont_;
    int32_t wheelPending_ = 0;
    bool minimized_ = false;
};

}  // namespace vuko
