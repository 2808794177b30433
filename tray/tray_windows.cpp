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

NOTIFYICONDATAW iconInfo(HWND window, HICON icon, std::string_view tip) {
    static_assert(sizeof(NOTIFYICONDATAW) == 976, "the full notification record");
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = 1;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayCallbackMessage;
    data.hIcon = icon;
    copyUTF16(reinterpret_cast<char16_t*>(data.szTip), std::size(data.szTip), tip);
    return data;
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

}  // namespace

Tray::Tray(App& app, DesktopState& ui, ProgramIcons& icons) : app_(app), ui_(ui), icons_(icons) {}

void Tray::addIcon(HWND window) {
    std::string tip;
    {
        std::lock_guard lock(mu_);
        tip = tipText_;
    }
    NOTIFYICONDATAW data = iconInfo(window, icon_, tip);
    iconShown_ = Shell_NotifyIconW(NIM_ADD, &data) != 0;
}

void Tray::deleteIcon(HWND window) {
    iconShown_ = false;
    NOTIFYICONDATAW data = iconInfo(window, icon_, kTrayTipName);
    Shell_NotifyIconW(NIM_DELETE, &data);
}

LRESULT Tray::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Also in background mode, where the dashboard window is never shown.
    if (isSessionEnd(message)) return answerSessionEnd(app_, message, wParam, "tepsi");
    switch (trayAction(message, wParam, lParam, taskbarCreated_)) {
        case TrayAction::AddIcon:
            addIcon(window);
            return 0;
        case TrayAction::ShowDashboard:
            showDesktop(ui_);
            return 0;
        case TrayAction::AuditAndShow:
            (void)scan(app_);
            showDesktop(ui_);
            return 0;
        case TrayAction::Exit: {
            // Closed from a task of its own, and only once however often
            // the command comes; here when no task can be started.
            App* app = &app_;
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

bool Tray::ready() const { return iconShown_; }

void Tray::run() {
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
    HMODULE module = GetModuleHandleW(nullptr);
    icon_ = icons_.at(32);
    if (!icon_) icon_ = LoadIconW(nullptr, IDI_APPLICATION);

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = objectProcedure<Tray>;
    wc.hInstance = module;
    wc.hIcon = icon_;
    wc.hIconSm = icon_;
    wc.lpszClassName = kTrayClass;
    RegisterClassExW(&wc);

    HWND window = CreateWindowExW(0, kTrayClass, u16(kTrayTipName).get(), 0, 0, 0, 0, 0, nullptr, nullptr,
                                  module, this);
    if (!window) return;
    {
        std::lock_guard lock(mu_);
        window_ = window;
    }
    addIcon(window);

    MSG msg;
    for (;;) {
        const bool ended = GetMessageW(&msg, nullptr, 0, 0) <= 0;
        if (ended || app_.done.isClosed()) {
            deleteIcon(window);
            if (!ended) DestroyWindow(window);
            std::lock_guard lock(mu_);
            window_ = nullptr;
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void Tray::stop() {
    HWND window;
    {
        std::lock_guard lock(mu_);
        window = window_;
    }
    if (!window) return;
    deleteIcon(window);
    PostMessageW(window, WM_CLOSE, 0, 0);
}

void Tray::notify(std::string_view title, std::string_view text) {
    // Held across the shell call: balloons never overlap and the tray loop
    // cannot clear the window in the middle of one.
    std::lock_guard lock(mu_);
    if (!window_) return;
    NOTIFYICONDATAW data = iconInfo(window_, icon_, tipText_);
    data.uFlags = NIF_INFO;
    copyUTF16(reinterpret_cast<char16_t*>(data.szInfoTitle), std::size(data.szInfoTitle), title);
    copyUTF16(reinterpret_cast<char16_t*>(data.szInfo), std::size(data.szInfo), text);
    data.dwInfoFlags = NIIF_INFO;
    Shell_NotifyIconW(NIM_MODIFY, &data);
    // Visible to a debugger or DebugView, and to the whole-program tests.
    const std::string trace = "Vuko balon: " + std::string(title) + ": " + std::string(text);
    OutputDebugStringW(u16(trace).get());
}

void Tray::showFigures(const LiveFigures& figures) {
    const std::string tip = trayTip(figures.downMbps, figures.upMbps, figures.todayBytes, figures.quotaPercent,
                                    figures.qualityTip);
    std::lock_guard lock(mu_);
    const bool changed = tip != tipText_;
    tipText_ = tip;
    if (!window_ || !iconShown_) return;
    // The shell is not asked again for the same tip (an idle line shows the
    // same figures pass after pass).
    if (changed) {
        NOTIFYICONDATAW data = iconInfo(window_, icon_, tipText_);
        data.uFlags = NIF_TIP;
        Shell_NotifyIconW(NIM_MODIFY, &data);
    }
    OutputDebugStringW(u16("Vuko ipucu: " + tipText_).get());
}

}  // namespace vuko
