#include "desktop/window_windows.hpp"

#include <mutex>
#include <shared_mutex>
#include <thread>

#include "collect/traffic.hpp"
#include "core/detached.hpp"
#include "core/session_end_windows.hpp"
#include "core/win32_windows.hpp"
#include <ole2.h>
#include "desktop/accessible_events.hpp"
#include "desktop/commands.hpp"
#include "desktop/dashboard_accessible_windows.hpp"
#include "desktop/desktop_state_windows.hpp"
#include "desktop/dpi_windows.hpp"
#include "desktop/edit_boxes_windows.hpp"
#include "desktop/focus_keys.hpp"
#include "desktop/frame.hpp"
#include "desktop/gdi_painter_windows.hpp"
#include "desktop/keyboard.hpp"
#include "desktop/program_icon_windows.hpp"
#include "desktop/pages.hpp"
#include "desktop/repaint_rule.hpp"
#include "desktop/system_colors_windows.hpp"
#include "desktop/window_placement.hpp"

namespace vuko {

namespace {

constexpr UINT kDestroyMessage = WM_APP + 1;
// A screen reader's default action: run the queued commands.
constexpr UINT kRunCommandsMessage = WM_APP + 3;
constexpr UINT_PTR kTimerId = 1;
// Logical character height of the edit boxes' text, as the page's labels.
constexpr int64_t kEditFontSize = 13;

struct PaintSession {
    HWND window;
    PAINTSTRUCT ps{};
    HDC dc;
    explicit PaintSession(HWND w) : window(w), dc(BeginPaint(w, &ps)) {}
    ~PaintSession() { EndPaint(window, &ps); }
};

// The first place of the window: the preferred rectangle when the monitor's
// work area has room for it, otherwise fitted into the work area.
void placeWindow(HWND window, int32_t dpi) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const RECT& w = monitor.rcWork;
    const PixelRect r = firstWindowRect({w.left, w.top, w.right - w.left, w.bottom - w.top}, dpi,
                                        windowFrame(WS_OVERLAPPEDWINDOW, kLogicalDpi),
                                        windowFrame(WS_OVERLAPPEDWINDOW, dpi),
                                        {kMinClientWidth, kMinClientHeight});
    SetWindowPos(window, nullptr, r.x, r.y, r.w, r.h, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

FrameInputs DashboardWindow::currentInputs(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    DesktopState& ui = ui_;
    std::lock_guard lock(ui.uiMu);
    return frameInputs(ui, app_, r.right, r.bottom);
}

// The traffic-history step of every timer message and every pass, then a
// paint only when the frame on screen is no longer current.
void DashboardWindow::onRefresh(HWND window) {
    DesktopState& ui = ui_;
    Live live;
    {
        std::shared_lock lock(app_.mu);
        live = app_.live;
    }
    {
        std::lock_guard lock(ui.uiMu);
        appendTrafficSample(ui.trafficHistory, ui.lastTrafficAt, live);
    }
    // A window not on the screen is painted when it is shown again.
    if (desktopShown(ui_) && repaintRule_.due(currentInputs(window))) InvalidateRect(window, nullptr, FALSE);
}

Tab DashboardWindow::shownTab() {
    DesktopState& ui = ui_;
    std::lock_guard lock(ui.uiMu);
    return ui.activeTab;
}

// What the shown page does every 2 seconds, and only while it is on the
// screen.
void DashboardWindow::tickWhileShown() {
    if (const auto tick = pageRow(shownTab()).tick; tick && desktopShown(ui_)) tick(*links_.services);
}

void DashboardWindow::onMouseWheel(int32_t delta) {
    const auto wheel = pageRow(shownTab()).wheel;
    if (!wheel) return;
    if (const std::optional<Command> command = wheel(wheelPending_, delta)) runCommand(*command);
}

void DashboardWindow::onLeftButtonUp(LPARAM lParam) {
    DesktopState& ui = ui_;
    std::optional<Command> command;
    {
        std::lock_guard lock(ui.uiMu);
        const DpiScale scale(ui.dpi);
        // Signed 16-bit: a point left of or above the client area is negative.
        // The targets are in logical pixels, the point in physical ones.
        const int32_t px = scale.logical(static_cast<int16_t>(lParam & 0xFFFF));
        const int32_t py = scale.logical(static_cast<int16_t>((lParam >> 16) & 0xFFFF));
        if (const Element* target = ui.elements.target(px, py)) {
            command = target->command;
            // A later Tab goes on from what was clicked.
            focusOn(ui.focus, *target);
        }
    }
    if (command) runCommand(*command);
}

// Default actions asked for by screen readers, in the order asked.
void DashboardWindow::runPendingCommands() {
    DesktopState& ui = ui_;
    std::vector<Command> commands;
    {
        std::lock_guard lock(ui.uiMu);
        commands.swap(ui.pendingCommands);
    }
    for (const Command& command : commands) runCommand(command);
}

// One frame painted off-screen and copied in one step, so the window never
// shows a half-painted frame. The bitmap has the client area's physical
// size; the frame is laid out in the logical size that covers it.
void DashboardWindow::windowPaint(HWND window) {
    // BeginPaint clips to the update region. A frame whose inputs changed
    // is drawn whole, or the rest of the window would keep the old frame
    // while the rule counts it as painted. The rule records the inputs it
    // judged: a change that lands after this look, and that a clipped paint
    // would show only in part, is seen by the next refresh.
    const FrameInputs judged = currentInputs(window);
    if (repaintRule_.due(judged)) InvalidateRect(window, nullptr, FALSE);
    PaintSession session(window);
    DesktopState& ui = ui_;
    int32_t dpi;
    {
        std::lock_guard lock(ui.uiMu);
        dpi = ui.dpi;
    }
    const DpiScale scale(dpi);
    RECT r{};
    GetClientRect(window, &r);
    const int32_t physicalW = r.right, physicalH = r.bottom;
    const int32_t W = scale.logicalExtent(physicalW), H = scale.logicalExtent(physicalH);
    HDC mem = CreateCompatibleDC(session.dc);
    HBITMAP bitmap = CreateCompatibleBitmap(session.dc, physicalW, physicalH);
    HGDIOBJ oldBitmap = SelectObject(mem, bitmap);
    const IconHandle headerIcon = asIconHandle(icons_.at(scale.length(kHeaderIconSize)));
    std::vector<AccessibleEvent> events;
    {
        GdiPainter p(mem, dpi, &fonts_);
        {
            std::lock_guard lock(ui.uiMu);
            const Palette palette = ui.palette();
            p.setColors(palette);
            ui.clientWidth = W;
            ui.clientHeight = H;
            repaintRule_.painted(judged);
            drawScreen(p, W, H, ui, app_, headerIcon);
            events = accessibleEvents(told_, ui.elements, resolveFocus(ui.focus, ui.elements));
        }
        p.cleanup();
    }
    BitBlt(session.dc, 0, 0, physicalW, physicalH, mem, 0, 0, SRCCOPY);
    SelectObject(mem, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(mem);
    notifyAccessibleEvents(window, events);
}

// The window moved to a monitor of another DPI (or the user changed the
// scale): take the size Windows suggests and lay everything out again.
void DashboardWindow::onDpiChanged(HWND window, WPARAM wParam, LPARAM lParam) {
    const int32_t dpi = LOWORD(wParam);
    DesktopState& ui = ui_;
    {
        std::lock_guard lock(ui.uiMu);
        ui.dpi = dpi > 0 ? dpi : kLogicalDpi;
    }
    EditBoxWindows boxes;
    {
        std::lock_guard lock(ui.uiMu);
        boxes = ui.editBoxes;
    }
    editFont_.apply(dpi, boxes);
    const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
    if (suggested)
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    controlsVisibility(ui_);
    paintSoon(ui_);
}

// The keyboard focus follows the stop: an edit box gets it itself, any
// other stop leaves it with the window.
void DashboardWindow::giveKeyboardFocus(HWND window) {
    DesktopState& ui = ui_;
    HWND target = window;
    {
        // By its key: a box on a page not painted yet has no element.
        std::lock_guard lock(ui.uiMu);
        if (const std::optional<EditBox> box = editBoxOfKey(ui.focus.key)) target = asWindow(ui.editBoxes.of(*box));
    }
    if (target && target != window) SendMessageW(target, EM_SETSEL, 0, -1);
    if (target && GetFocus() != target) SetFocus(target);
}

// The dashboard's keys, looked at before the focused window (the dashboard
// or one of its edit boxes) gets them. True when the key was used.
bool DashboardWindow::dashboardKey(HWND window, const MSG& msg) {
    if (msg.message != WM_KEYDOWN || (msg.hwnd != window && !IsChild(window, msg.hwnd)))
        return false;
    DesktopState& ui = ui_;
    Tab tab;
    KeyPress k;
    {
        std::lock_guard lock(ui.uiMu);
        tab = ui.activeTab;
        k.quotaFormShown = editBoxShown(editBoxRow(EditBox::quotaLimit), ui);
        k.focus = ui.editBoxes.boxOf(asWindowHandle(msg.hwnd));
    }
    k.key = uint32_t(msg.wParam);
    k.ctrl = GetKeyState(VK_CONTROL) < 0;
    k.shift = GetKeyState(VK_SHIFT) < 0;
    k.alt = GetKeyState(VK_MENU) < 0;
    if (const std::optional<Command> command = keyCommand(k, tab)) {
        runCommand(*command);
        const SelectTab* selected = std::get_if<SelectTab>(&*command);
        if (const std::optional<EditBox> entry = selected ? pageRow(selected->tab).keyboardEntry : std::nullopt) {
            // Ready for typing over what the box holds.
            {
                std::lock_guard lock(ui.uiMu);
                ui.focus.key = editBoxKey(*entry);
            }
            giveKeyboardFocus(window);
        }
        return true;
    }
    const FocusMove move = focusKeyOf(k);
    if (move == FocusMove::none) return false;
    std::optional<Command> command;
    bool firstUse;
    {
        std::lock_guard lock(ui.uiMu);
        // Typing in a box: the focus is there, whatever was clicked before.
        if (k.focus) ui.focus.key = editBoxKey(*k.focus);
        firstUse = !ui.focus.visible;
        command = applyFocusKey(move, ui);
    }
    // The edit boxes show their focus from now on too, as Windows does.
    if (firstUse) SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    if (command) runCommand(*command);
    giveKeyboardFocus(window);
    paintSoon(ui_);
    return true;
}

LRESULT DashboardWindow::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            accessible_.windowGone();
            PostQuitMessage(0);
            return 0;
        case WM_GETOBJECT:
            if (const LRESULT object = accessible_.answer(window, ui_, kRunCommandsMessage, wParam,
                                                               lParam))
                return object;
            return DefWindowProcW(window, message, wParam, lParam);
        case kRunCommandsMessage:
            runPendingCommands();
            return 0;
        case kShowRequestMessage:
            // Once ended, the instance is only saving: the new start waits
            // for it to go instead of raising a window about to close.
            if (app_.done.isClosed()) return kShowAnswerEnding;
            showDesktop(ui_);
            return kShowAnswerShown;
        case WM_SETTINGCHANGE:
        case WM_SYSCOLORCHANGE:
            if (readSystemColors(ui_)) paintSoon(ui_);
            return DefWindowProcW(window, message, wParam, lParam);
        case WM_SHOWWINDOW:
            if (wParam && links_.beforeShown) links_.beforeShown();
            return DefWindowProcW(window, message, wParam, lParam);
        case WM_SIZE: {
            // Restored from the taskbar: the first frame after a time minimized.
            if (minimized_ && wParam != SIZE_MINIMIZED && links_.beforeShown) links_.beforeShown();
            minimized_ = wParam == SIZE_MINIMIZED;
            controlsVisibility(ui_);
            paintSoon(ui_);
            return 0;
        }
        case WM_PAINT:
            windowPaint(window);
            return 0;
        case WM_CLOSE:
            // Closing only hides: the program ends from the tray.
            if (links_.trayShown && links_.trayShown())
                ShowWindow(window, SW_HIDE);
            else
                nativeMessage("Rurozi tepsisi",
                              "Turkuaz tepsi simgesi henüz yüklenemediği için pencere açık bırakıldı.");
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_TIMER:
            onRefresh(window);
            tickWhileShown();
            return 0;
        case WM_MOUSEWHEEL:
            onMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
            return 0;
        case WM_LBUTTONUP:
            onLeftButtonUp(lParam);
            return 0;
        case WM_DPICHANGED:
            onDpiChanged(window, wParam, lParam);
            return 0;
        case kDestroyMessage:
            DestroyWindow(window);
            return 0;
        case kRefreshMessage:
            onRefresh(window);
            return 0;
        case WM_QUERYENDSESSION:
        case WM_ENDSESSION:
            return answerSessionEnd(app_, message, wParam, "pencere");
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

EditBoxFont::~EditBoxFont() {
    if (font_) DeleteObject(font_);
}

void EditBoxFont::apply(int32_t dpi, const EditBoxWindows& boxes) {
    if (font_ && dpi == dpi_) return;
    const HFONT font = createUiFont(DpiScale(dpi).length(kEditFontSize), false);
    if (!font) return;
    for (const EditBoxRow& row : editBoxRows())
        if (const HWND box = asWindow(boxes.of(row.box)))
            SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (font_) DeleteObject(font_);
    font_ = font;
    dpi_ = dpi;
}

DashboardWindow::DashboardWindow(App& app, ProgramIcons& icons) : app_(app), icons_(icons) {}

void DashboardWindow::runCommand(const Command& command) { handleUi(command, ui_, app_, *links_.services); }

void DashboardWindow::run(bool background, DesktopLinks desktopLinks) {
    // Screen readers' calls come to this thread, a single-threaded apartment.
    const HRESULT ole = OleInitialize(nullptr);
    DesktopState& ui = ui_;
    App& app = app_;
    links_ = std::move(desktopLinks);
    HMODULE module = GetModuleHandleW(nullptr);
    HICON icon = icons_.at(32);

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = objectProcedure<DashboardWindow>;
    wc.hInstance = module;
    wc.hIcon = icon;
    wc.hIconSm = icon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kDesktopWindowClass;
    RegisterClassExW(&wc);

    HWND window = CreateWindowExW(0, kDesktopWindowClass,
                                  u16("Vuko Ruzedivoru Ağ ve Rurozi Zirazu").get(),
                                  WS_OVERLAPPEDWINDOW, 90, 70, 1230, 805, nullptr, nullptr, module,
                                  this);
    if (!window) {
        nativeMessage("Uygulama hatası", "Masaüstü penceresi oluşturulamadı.");
        if (SUCCEEDED(ole)) OleUninitialize();
        return;
    }
    readSystemColors(ui);
    const int32_t dpi = windowDpi(window);
    const DpiScale scale(dpi);
    placeWindow(window, dpi);
    RECT client{};
    GetClientRect(window, &client);
    {
        std::lock_guard lock(ui.uiMu);
        ui.mainWindow = asWindowHandle(window);
        ui.dpi = dpi;
        ui.clientWidth = scale.logicalExtent(client.right);
        ui.clientHeight = scale.logicalExtent(client.bottom);
    }
    SetTimer(window, kTimerId, 2000, nullptr);
    if (!background) {
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);  // the first frame, painted now
    }
    // The edit boxes come after the first frame: the first one loads the
    // common controls, which under Wine costs about a quarter of a bare
    // window's start, and the first page has no box.
    editFont_.apply(dpi, createEditBoxes(ui, window, module));
    controlsVisibility(ui_);
    if (links_.afterFirstFrame) links_.afterFirstFrame();
    // The waiter: the window goes when the user ends the program. Without
    // it, the loop looks at the signal itself; the 2-second timer wakes it.
    const bool waiter = startDetached([&app, window] {
        app.done.wait();
        PostMessageW(window, kDestroyMessage, 0, 0);
    });

    MSG msg;
    bool destroyPosted = waiter;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (dashboardKey(window, msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        if (!destroyPosted && app.done.isClosed())
            destroyPosted = PostMessageW(window, kDestroyMessage, 0, 0);
    }
    {
        std::lock_guard lock(ui.uiMu);
        ui.mainWindow = 0;
    }
    if (SUCCEEDED(ole)) OleUninitialize();
}

}  // namespace vuko
