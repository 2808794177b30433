/*
 * Reaches the dashboard window and its edit boxes through the handles kept in DesktopState. The
 * operations on DesktopState copy what they need under uiMu and call the window functions after
 * letting it go: such a call can run the window procedure before it returns, and uiMu is not
 * re-entrant. While the main window's handle is 0 they do nothing.
 */
#include "desktop/desktop_state_windows.hpp"

#include <array>

#include "core/text.hpp"
#include "desktop/edit_boxes.hpp"
#include "desktop/frame_data.hpp"

namespace vuko {

namespace {

struct PlacedBox {
    WindowHandle box;
    PixelRect at;  // logical
    bool shown;
};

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
    const HWND window = mainWindowOf(ui);
    if (!window) return;
    ShowWindow(window, SW_RESTORE);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
}

void controlsVisibility(DesktopState& ui) {
    std::array<PlacedBox, kEditBoxCount> boxes;
    WindowHandle window;
    DpiScale scale;
    {
        std::lock_guard lock(ui.uiMu);
        window = ui.mainWindow;
        scale = DpiScale(ui.dpi);
        const PixelRect page = pageRect(ui.clientWidth, ui.clientHeight);
        for (const EditBoxRow& row : editBoxRows())
            boxes[size_t(row.box)] = {ui.editBoxes.of(row.box), row.place(page), editBoxShown(row, ui)};
    }
    if (!window) return;
    // Keys must not go on into a box nobody sees.
    const HWND focus = GetFocus();
    // GetFocus sees only the calling thread's windows, so this works on the thread that owns the
    // boxes.
    for (const PlacedBox& b : boxes)
        if (!b.shown && focus && focus == asWindow(b.box)) SetFocus(asWindow(window));
    for (const PlacedBox& b : boxes) {
        ShowWindow(asWindow(b.box), b.shown ? SW_SHOW : SW_HIDE);
        if (b.shown) {
            // Scaled by edges: at 144 DPI, x 10 and width 101 give left 15, right 167 (166.5
            // rounded up) and so width 152.
            const PixelRect r = scale.rect(b.at);
            MoveWindow(asWindow(b.box), r.x, r.y, r.w, r.h, TRUE);
        }
    }
}

std::string textControl(WindowHandle box) {
    wchar_t buffer[512] = {};
    const int n = GetWindowTextW(asWindow(box), buffer, 512);
    // 0 stands for an empty box as well as for a failed call; both give an empty string.
    if (n <= 0) return {};
    std::wstring_view text(buffer, size_t(n));
    text = text.substr(0, text.find(L'\0'));
    return std::string(trimSpace(fromWide(text)));
}

}  // namespace vuko
