/*
 * Carries the shared DesktopState over to the real windows. Functions that take the state copy
 * what they need from it under uiMu and make their window calls after the lock is released,
 * because calls such as ShowWindow and SetFocus can run a window procedure before they return, and
 * uiMu is not re-entrant. paintSoon, refreshSoon and controlsVisibility do nothing while there is
 * no main window.
 */
#include "desktop/desktop_state_windows.hpp"

#include <initializer_list>

#include "core/text.hpp"
#include "desktop/frame.hpp"
#include "desktop/quota_form.hpp"

namespace vuko {

namespace {

struct placedBox {
    windowHandle box;
    pixelRect at;  // logical
};

// Shown at their scaled places, or hidden.
void showBoxes(windowHandle window, std::initializer_list<placedBox> boxes, bool shown, const dpiScale& scale) {
    if (!shown) {
        // Keys must not go on into a box nobody sees.
        const HWND focus = GetFocus();
        // Focus held by anything else is left alone, so hiding the tests tab's boxes does not take
        // it from a quota box.
        for (const placedBox& b : boxes)
            if (focus && focus == asWindow(b.box)) SetFocus(asWindow(window));
    }
    for (const placedBox& b : boxes) {
        ShowWindow(asWindow(b.box), shown ? SW_SHOW : SW_HIDE);
        if (shown) {
            // At 144 DPI the port box {258, 263, 200, 26} becomes {387, 395, 300, 39}: its top
            // edge, 394.5, rounds up, and the height is 434 - 395.
            const pixelRect r = scale.rect(b.at);
            MoveWindow(asWindow(b.box), r.x, r.y, r.w, r.h, TRUE);
        }
    }
}

}  // namespace

HWND mainWindowOf(DesktopState& ui) {
    std::lock_guard lock(ui.uiMu);
    return asWindow(ui.mainWindow);
}

void paintSoon(DesktopState& ui) {
    if (const HWND window = mainWindowOf(ui)) InvalidateRect(window, nullptr, FALSE);
}

namespace {

bool onScreen(HWND window) { return window && IsWindowVisible(window) && !IsIconic(window); }

}  // namespace

bool desktopShown(DesktopState& ui) { return onScreen(mainWindowOf(ui)); }

void refreshSoon(DesktopState& ui) {
    if (const HWND window = mainWindowOf(ui); onScreen(window)) PostMessageW(window, kRefreshMessage, 0, 0);
}

void showDesktop(DesktopState& ui) {
    const HWND own = mainWindowOf(ui);
    HWND window = own ? own : FindWindowW(kDesktopWindowClass, nullptr);
    if (!window) return;
    ShowWindow(window, SW_RESTORE);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
}

void controlsVisibility(DesktopState& ui) {
    int32_t width;
    windowHandle target, port, quotaLimit, quotaStartDay, window;
    Tab tab;
    bool quotaForm;
    dpiScale scale;
    {
        std::lock_guard lock(ui.uiMu);
        width = ui.clientWidth;
        target = ui.targetEdit;
        port = ui.portEdit;
        quotaLimit = ui.quotaForm.limitEdit;
        quotaStartDay = ui.quotaForm.startDayEdit;
        window = ui.mainWindow;
        tab = ui.activeTab;
        quotaForm = ui.quotaForm.open;
        scale = dpiScale(ui.dpi);
    }
    if (!window) return;
    showBoxes(window, {{target, targetBoxRect(width)}, {port, kPortBoxRect}}, tab == Tab::networkTests, scale);
    showBoxes(window, {{quotaLimit, kQuotaLimitBoxRect}, {quotaStartDay, kQuotaStartDayBoxRect}},
              tab == Tab::usage && quotaForm, scale);
}

std::string textControl(windowHandle box) {
    wchar_t buffer[512] = {};
    // The count leaves out the ending null; 0 means an empty box or a failure, and both give an
    // empty string.
    const int n = GetWindowTextW(asWindow(box), buffer, 512);
    if (n <= 0) return {};
    std::wstring_view text(buffer, size_t(n));
    text = text.substr(0, text.find(L'\0'));
    return std::string(trimSpace(fromWide(text)));
}

}  // namespace vuko
