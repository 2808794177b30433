#include "desktop/desktop_state_windows.hpp"

#include "core/text.hpp"

namespace vuko {

void paintSoon(DesktopState& ui) {
    windowHandle window;
    {
        std::lock_guard lock(ui.uiMu);
        window = ui.mainWindow;
    }
    if (window) InvalidateRect(asWindow(window), nullptr, FALSE);
}

void showDesktop(DesktopState& ui) {
    windowHandle own;
    {
        std::lock_guard lock(ui.uiMu);
        own = ui.mainWindow;
    }
    HWND window = own ? asWindow(own) : FindWindowW(kDesktopWindowClass, nullptr);
    if (!window) return;
    ShowWindow(window, SW_RESTORE);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
}

void controlsVisibility(DesktopState& ui) {
    int32_t width;
    windowHandle target, port, window;
    int64_t tab;
    {
        std::lock_guard lock(ui.uiMu);
        width = ui.clientWidth;
        target = ui.targetEdit;
        port = ui.portEdit;
        window = ui.mainWindow;
        tab = ui.activeTab;
    }
    if (!window) return;
    if (tab == 3) {
        ShowWindow(asWindow(target), SW_SHOW);
        ShowWindow(asWindow(port), SW_SHOW);
        MoveWindow(asWindow(target), 258, 207, maxInt32(width - 580, 170), 30, TRUE);
        MoveWindow(asWindow(port), 258, 263, 200, 26, TRUE);
    } else {
        ShowWindow(asWindow(target), SW_HIDE);
        ShowWindow(asWindow(port), SW_HIDE);
    }
}

std::string textControl(windowHandle box) {
    wchar_t buffer[512] = {};
    const int n = GetWindowTextW(asWindow(box), buffer, 512);
    if (n <= 0) return {};
    std::wstring_view text(buffer, size_t(n));
    text = text.substr(0, text.find(L'\0'));
    return std::string(trimSpace(fromWide(text)));
}

}  // namespace vuko
