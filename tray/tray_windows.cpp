/*
 * Runs a hidden window that owns the notification icon, with its message loop on the thread that
 * calls startTray. The window procedure asks trayAction what a message means and acts on the
 * answer. Stopping, balloons and new tips can come from other threads, so they reach the window
 * handle and the tip text through trayMu. A tip set before the icon exists is kept and used when
 * the icon is added.
 */
#include "tray/tray_windows.hpp"

#include <atomic>
#include <mutex>

#include "collect/audit.hpp"
#include "core/detached.hpp"
#include "core/session_end_windows.hpp"
#include "core/tray_menu.hpp"
#include "core/win32_windows.hpp"
#include "desktop/desktop_state_windows.hpp"
#include "desktop/program_icon_windows.hpp"
#include "tray/tray_logic.hpp"

namespace vuko {

namespace {

constexpr wchar_t kTrayClass[] = L"VukoAgRuroziZirazuTray3";
std::mutex trayMu;               // guards trayWindow and tipText
HWND trayWindow = nullptr;
std::string tipText(kTrayTipName);
// Atomic because trayReady and deleteTray use it without trayMu.
std::atomic<bool> iconShown{false};
// Written once by startTray before the window exists, then only read.
HICON trayIcon = nullptr;
UINT taskbarCreated = 0;
App* trayApp = nullptr;

// The window and uID together identify the icon, so adding, changing and deleting must all use the
// same pair. Callers that change only one part replace uFlags afterwards.
NOTIFYICONDATAW iconInfo(HWND window, std::string_view tip) {
    static_assert(sizeof(NOTIFYICONDATAW) == 976, "the full notification record");
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = 1;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayCallbackMessage;
    data.hIcon = trayIcon;
    copyUTF16(reinterpret_cast<char16_t*>(data.szTip), std::size(data.szTip), tip);
    return data;
}

// Also runs again when the taskbar is recreated, and then brings the icon back with the latest
// tip. The tip is copied so that trayMu is not held during the shell call.
void addTray(HWND window) {
    std::string tip;
    {
        std::lock_guard lock(trayMu);
        tip = tipText;
    }
    NOTIFYICONDATAW data = iconInfo(window, tip);
    iconShown = Shell_NotifyIconW(NIM_ADD, &data) != 0;
}

void deleteTray(HWND window) {
    // Cleared before the shell call, so showTrayFigures sends no further tips to an icon that is
    // about to go.
    iconShown = false;
    NOTIFYICONDATAW data = iconInfo(window, kTrayTipName);
    // Both stopTray and the end of the loop may come here; a second delete finds no icon, and its
    // result is ignored.
    Shell_NotifyIconW(NIM_DELETE, &data);
}

struct MenuDestroyer {
    void operator()(HMENU m) const { DestroyMenu(m); }
};

void menuTray(HWND window) {
    std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDestroyer> menu(CreatePopupMenu());
    if (!menu) return;
    AppendMenuW(menu.get(), MF_STRING, kMenuOpenDashboard, u16(kTrayOpenItem).get());
    AppendMenuW(menu.get(), MF_STRING, kMenuFullAudit, u16(kTrayAuditItem).get());
    AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu.get(), MF_STRING, kMenuExit, u16(kTrayExitItem).get());
    POINT cursor{};
    GetCursorPos(&cursor);
    // The menu closes on a click elsewhere only if its owner is the foreground window. The WM_NULL
    // posted afterwards makes the switch back take effect, so that the next menu does not vanish
    // at once.
    SetForegroundWindow(window);
    // The choice is not returned here: it arrives at the window as WM_COMMAND and goes through
    // trayAction.
    TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, window, nullptr);
    PostMessageW(window, WM_NULL, 0, 0);
}

LRESULT CALLBACK trayProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Also in background mode, where the dashboard window is never shown.
    if (isSessionEnd(message)) return answerSessionEnd(*trayApp, message, wParam, "tepsi");
    switch (trayAction(message, wParam, lParam, taskbarCreated)) {
        case TrayAction::AddIcon:
            addTray(window);
            return 0;
        case TrayAction::ShowDashboard:
            showDesktop();
            return 0;
        case TrayAction::AuditAndShow:
            (void)scan(*trayApp);
            showDesktop();
            return 0;
        case TrayAction::Exit: {
            // Closed from a task of its own, and only once however often
            // the command comes; here when no task can be started.
            App* app = trayApp;
            if (!startDetached([app] { app->done.close(); })) app->done.close();
            return 0;
        }
        case TrayAction::ShowMenu:
            menuTray(window);
            return 0;
        case TrayAction::Handled:
            return 0;
        case TrayAction::Default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

bool trayReady() { return iconShown; }

void startTray(App& app) {
    // Set before the window is created, because CreateWindowExW already calls trayProcedure, which
    // uses these variables.
    trayApp = &app;
    // Explorer broadcasts this message when it has created a new taskbar, which no longer holds
    // the icon.
    taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    HMODULE module = GetModuleHandleW(nullptr);
    trayIcon = programIcon(32);
    if (!trayIcon) trayIcon = LoadIconW(nullptr, IDI_APPLICATION);

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = trayProcedure;
    wc.hInstance = module;
    wc.hIcon = trayIcon;
    wc.hIconSm = trayIcon;
    wc.lpszClassName = kTrayClass;
    RegisterClassExW(&wc);

    // Never visible, as it has no WS_VISIBLE style, but still a top-level window: a message-only
    // window would not receive the TaskbarCreated broadcast.
    HWND window = CreateWindowExW(0, kTrayClass, u16(kTrayTipName).get(), 0, 0, 0, 0, 0, nullptr, nullptr,
                                  module, nullptr);
    if (!window) return;
    {
        std::lock_guard lock(trayMu);
        // From here on stopTray and notifyTray find a window to work with.
        trayWindow = window;
    }
    addTray(window);

    MSG msg;
    for (;;) {
        // Zero is WM_QUIT and -1 an error; both end the loop.
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            deleteTray(window);
            std::lock_guard lock(trayMu);
            trayWindow = nullptr;
            return;
        }
        // Checked only after a message has arrived, so closing done does not wake the loop by
        // itself. The WM_CLOSE from stopTray does, and with done already closed it ends here
        // without being dispatched.
        if (app.done.isClosed()) {
            deleteTray(window);
            DestroyWindow(window);
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void stopTray() {
    HWND window;
    {
        std::lock_guard lock(trayMu);
        // Copied under the lock, which is released again before the shell is called.
        window = trayWindow;
    }
    if (!window) return;
    deleteTray(window);
    PostMessageW(window, WM_CLOSE, 0, 0);
}

void notifyTray(std::string_view title, std::string_view text) {
    // Held across the shell call: balloons never overlap and the tray loop
    // cannot clear the window in the middle of one.
    std::lock_guard lock(trayMu);
    if (!trayWindow) return;
    NOTIFYICONDATAW data = iconInfo(trayWindow, tipText);
    // Replaces the flags from iconInfo, so this call changes the balloon alone and leaves the icon
    // and its tip as they are.
    data.uFlags = NIF_INFO;
    copyUTF16(reinterpret_cast<char16_t*>(data.szInfoTitle), std::size(data.szInfoTitle), title);
    copyUTF16(reinterpret_cast<char16_t*>(data.szInfo), std::size(data.szInfo), text);
    data.dwInfoFlags = NIIF_INFO;
    Shell_NotifyIconW(NIM_MODIFY, &data);
    // Visible to a debugger or DebugView, and to the whole-program tests.
    const std::string trace = "Vuko balon: " + std::string(title) + ": " + std::string(text);
    OutputDebugStringW(u16(trace).get());
}

void showTrayFigures(const LiveFigures& figures) {
    const std::string tip = trayTip(figures.downMbps, figures.upMbps, figures.todayBytes, figures.quotaPercent,
                                    figures.qualityTip);
    std::lock_guard lock(trayMu);
    const bool changed = tip != tipText;
    // Stored even while there is no window or icon, so addTray starts with the newest figures.
    tipText = tip;
    if (!trayWindow || !iconShown) return;
    // The shell is not asked again for the same tip (an idle line shows the
    // same figures pass after pass).
    if (changed) {
        NOTIFYICONDATAW data = iconInfo(trayWindow, tipText);
        data.uFlags = NIF_TIP;
        Shell_NotifyIconW(NIM_MODIFY, &data);
    }
    // Sent for an unchanged tip too, so each pass with a visible icon leaves a trace.
    OutputDebugStringW(u16("Vuko ipucu: " + tipText).get());
}

}  // namespace vuko
