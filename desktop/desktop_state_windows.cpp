#include "desktop/desktop_state_windows.hpp"

#include "core/text.hpp"

namespace vuko {

namespace {

void moveScaled(windowHandle box, const pixelRect& r) {
    MoveWindow(asWindow(box), r.x, r.y, r.w, r.h, TRUE);
}

}  // namespace

void paintSoon(DesktopState& ui) {
    windowHandle window;
    {
        std::lock_guard lock(ui.uiMu);
        window = ui.mainWindow;
    }
    if (window) InvalidateRect(asWindow(window), nullptr, FALSE);
}

namespace {

HWND mainWindowOf(DesktopState& ui) {
    std::lock_guard lock(ui.uiMu);
    return asWindow(ui.mainWindow);
}

}  // namespace

bool desktopShown(DesktopState& ui) {
    const HWND window = mainWindowOf(ui);
    return window && IsWindowVisible(window) && !IsIconic(window);
}

void refreshSoon(DesktopState& ui) {
    if (desktopShown(ui)) PostMessageW(mainWindowOf(ui), kRefreshMessage, 0, 0);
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
    dpiScale scale;
    {
        std::lock_guard lock(ui.uiMu);
        width = ui.clientWidth;
        target = ui.targetEdit;
        port = ui.portEdit;
        window = ui.mainWindow;
        tab = ui.activeTab;
        scale = dpiScale(ui.dpi);
    }
    if (!window) return;
    if (tab == 3) {
        ShowWindow(asWindow(target), SW_SHOW);
        ShowWindow(asWindow(port), SW_SHOW);
        moveScaled(target, scale.rect(targetBoxRect(width)));
        moveScaled(port, scale.rect(kPortBoxRect));
    } else {
        // Keys must not go on into a box nobody sees.
        const HWND focus = GetFocus();
        if (focus && (focus == asWindow(target) || focus == asWindow(port)))
            SetFocus(asWindow(window));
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
