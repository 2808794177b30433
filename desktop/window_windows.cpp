#include "desktop/window_windows.hpp"

#include <mutex>
#include <shared_mutex>
#include <thread>

#include "collect/audit.hpp"
#include "collect/traffic.hpp"
#include "core/detached.hpp"
#include "core/session_end_windows.hpp"
#include "core/storage.hpp"
#include "core/win32_windows.hpp"
#include "desktop/clipboard_windows.hpp"
#include "desktop/commands.hpp"
#include "desktop/connections_commands.hpp"
#include "desktop/connections_reading_windows.hpp"
#include "desktop/desktop_state_windows.hpp"
#include "desktop/dpi_windows.hpp"
#include "desktop/frame.hpp"
#include "desktop/gdi_painter_windows.hpp"
#include "desktop/keyboard.hpp"
#include "desktop/program_icon_windows.hpp"
#include "desktop/quota_form.hpp"
#include "desktop/repaint_rule.hpp"
#include "desktop/window_placement.hpp"
#include "diagnostics/network_test.hpp"
#include "install/platform_windows.hpp"
#include "reports/explorer.hpp"
#include "reports/export.hpp"

namespace vuko {

namespace {

constexpr UINT kDestroyMessage = WM_APP + 1;
constexpr UINT_PTR kTimerId = 1;
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;  // 0x50800080
// Logical character height of the edit boxes' text, as the page's labels.
constexpr int64_t kEditFontSize = 13;
constexpr int kTestsTab = 3;

App& shownApp() { return *desktopState().desktopApp; }

// Set once by runDesktop before the window exists; used on its thread.
DesktopLinks& links() {
    static DesktopLinks l;
    return l;
}

bool trayShown() { return links().trayShown && links().trayShown(); }

// Used on the window's thread only.
RepaintRule& repaintRule() {
    static RepaintRule rule;
    return rule;
}

FrameInputs currentInputs(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    DesktopState& ui = desktopState();
    std::lock_guard lock(ui.uiMu);
    return frameInputs(ui, shownApp(), r.right, r.bottom);
}

struct editBoxes {
    HWND target, port, quotaLimit, quotaStartDay;
};

editBoxes currentEditBoxes() {
    DesktopState& ui = desktopState();
    std::lock_guard lock(ui.uiMu);
    return {asWindow(ui.targetEdit), asWindow(ui.portEdit), asWindow(ui.quotaForm.limitEdit),
            asWindow(ui.quotaForm.startDayEdit)};
}

class WindowServices final : public UiServices {
public:
    explicit WindowServices(App& app) : app_(app) {}

    void paintSoon() override { vuko::paintSoon(); }
    void controlsVisibility() override { vuko::controlsVisibility(); }
    std::string targetText() override { return textControl(editBox(&DesktopState::targetEdit)); }
    std::string portText() override { return textControl(editBox(&DesktopState::portEdit)); }
    std::string quotaLimitText() override { return textControl(asWindowHandle(currentEditBoxes().quotaLimit)); }
    std::string quotaStartDayText() override {
        return textControl(asWindowHandle(currentEditBoxes().quotaStartDay));
    }
    void fillQuotaBoxes(std::string_view limit, std::string_view startDay) override {
        const editBoxes boxes = currentEditBoxes();
        SetWindowTextW(boxes.quotaLimit, u16(limit).get());
        SetWindowTextW(boxes.quotaStartDay, u16(startDay).get());
        // Ready for typing a new limit over the old one.
        SetFocus(boxes.quotaLimit);
        SendMessageW(boxes.quotaLimit, EM_SETSEL, 0, -1);
    }
    bool scan() override { return vuko::scan(app_); }
    Status runElevated(std::string_view arguments) override { return vuko::runElevated(arguments); }
    Status setStartup(bool enabled) override { return vuko::setStartup(enabled); }
    Status saveSettings(const Config& cfg) override { return saveJSON(settingsPath(app_), cfg); }
    Result<std::string> exportReport(std::string_view kind) override {
        return exportNative(app_, kind);
    }
    void openFolder(const std::string& path) override { openExplorer(path); }
    void message(std::string_view title, std::string_view text) override {
        nativeMessage(title, text);
    }
    Status copyText(const std::string& text) override {
        return copyToClipboard(mainWindowOf(desktopState()), text);
    }
    void readConnections() override { readConnectionsSoon(); }
    void startNetworkTest(std::string kind, std::string target, int64_t port) override {
        vuko::startNetworkTest(std::move(kind), std::move(target), port, [](std::string output) {
            finishNetworkTest(desktopState(), std::move(output));
            vuko::paintSoon();
        });
    }

private:
    static windowHandle editBox(windowHandle DesktopState::*box) {
        DesktopState& ui = desktopState();
        std::lock_guard lock(ui.uiMu);
        return ui.*box;
    }
    App& app_;
};

// The traffic-history step of every timer message and every pass, then a
// paint only when the frame on screen is no longer current.
void onRefresh(HWND window) {
    DesktopState& ui = desktopState();
    Live live;
    {
        std::shared_lock lock(shownApp().mu);
        live = shownApp().live;
    }
    {
        std::lock_guard lock(ui.uiMu);
        appendTrafficSample(ui.trafficHistory, ui.lastTrafficAt, live);
    }
    // A window not on the screen is painted when it is shown again.
    if (desktopShown() && repaintRule().due(currentInputs(window))) InvalidateRect(window, nullptr, FALSE);
}

int64_t shownTab() {
    DesktopState& ui = desktopState();
    std::lock_guard lock(ui.uiMu);
    return ui.activeTab;
}

// The connections are read every 2 seconds, and only while their page is
// on the screen.
void readConnectionsWhileShown() {
    if (shownTab() == kConnectionsTab && desktopShown()) readConnectionsSoon();
}

void onMouseWheel(int32_t delta) {
    if (shownTab() != kConnectionsTab) return;
    static int32_t pending = 0;  // the window's thread only
    const std::optional<std::string> command = wheelCommand(pending, delta);
    if (!command) return;
    WindowServices services(shownApp());
    handleUi(*command, desktopState(), shownApp(), services);
}

void onLeftButtonUp(LPARAM lParam) {
    DesktopState& ui = desktopState();
    std::vector<uiButton> targets;
    dpiScale scale;
    {
        std::lock_guard lock(ui.uiMu);
        targets = ui.buttons;
        scale = dpiScale(ui.dpi);
    }
    // Signed 16-bit: a point left of or above the client area is negative.
    // The targets are in logical pixels, the point in physical ones.
    const int32_t px = scale.logical(static_cast<int16_t>(lParam & 0xFFFF));
    const int32_t py = scale.logical(static_cast<int16_t>((lParam >> 16) & 0xFFFF));
    for (const uiButton& b : targets) {
        if (b.contains(px, py)) {
            WindowServices services(shownApp());
            handleUi(b.name, ui, shownApp(), services);
            return;
        }
    }
}

struct PaintSession {
    HWND window;
    PAINTSTRUCT ps{};
    HDC dc;
    explicit PaintSession(HWND w) : window(w), dc(BeginPaint(w, &ps)) {}
    ~PaintSession() { EndPaint(window, &ps); }
};

// One frame painted off-screen and copied in one step, so the window never
// shows a half-painted frame. The bitmap has the client area's physical
// size; the frame is laid out in the logical size that covers it.
void windowPaint(HWND window) {
    // BeginPaint clips to the update region. A frame whose inputs changed
    // is drawn whole, or the rest of the window would keep the old frame
    // while the rule counts it as painted.
    if (repaintRule().due(currentInputs(window))) InvalidateRect(window, nullptr, FALSE);
    PaintSession session(window);
    DesktopState& ui = desktopState();
    int32_t dpi;
    {
        std::lock_guard lock(ui.uiMu);
        dpi = ui.dpi;
    }
    const dpiScale scale(dpi);
    RECT r{};
    GetClientRect(window, &r);
    const int32_t physicalW = r.right, physicalH = r.bottom;
    const int32_t W = scale.logicalExtent(physicalW), H = scale.logicalExtent(physicalH);
    HDC mem = CreateCompatibleDC(session.dc);
    HBITMAP bitmap = CreateCompatibleBitmap(session.dc, physicalW, physicalH);
    HGDIOBJ oldBitmap = SelectObject(mem, bitmap);
    const iconHandle headerIcon = asIconHandle(programIcon(scale.length(kHeaderIconSize)));
    {
        static FontCache fonts;  // the window's thread only
        gdiPainter p(mem, dpi, &fonts);
        {
            std::lock_guard lock(ui.uiMu);
            ui.clientWidth = W;
            // Taken before the state is read: a change while painting is
            // seen by the next refresh.
            repaintRule().painted(frameInputs(ui, shownApp(), physicalW, physicalH));
            drawScreen(p, W, H, ui, shownApp(), headerIcon);
        }
        p.cleanup();
    }
    BitBlt(session.dc, 0, 0, physicalW, physicalH, mem, 0, 0, SRCCOPY);
    SelectObject(mem, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(mem);
}

// The edit boxes' font: the dashboard's UI font at the window's DPI, made
// again when the DPI changes and never shared between two DPIs.
class editBoxFont {
public:
    editBoxFont() = default;
    editBoxFont(const editBoxFont&) = delete;
    editBoxFont& operator=(const editBoxFont&) = delete;
    ~editBoxFont() {
        if (font_) DeleteObject(font_);
    }

    void apply(int32_t dpi, std::initializer_list<HWND> boxes) {
        if (font_ && dpi == dpi_) return;
        const HFONT font = createUiFont(dpiScale(dpi).length(kEditFontSize), false);
        if (!font) return;
        for (const HWND box : boxes)
            if (box) SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        if (font_) DeleteObject(font_);
        font_ = font;
        dpi_ = dpi;
    }

private:
    HFONT font_ = nullptr;
    int32_t dpi_ = 0;
};

editBoxFont& editFont() {
    static editBoxFont font;
    return font;
}

// The window moved to a monitor of another DPI (or the user changed the
// scale): take the size Windows suggests and lay everything out again.
void onDpiChanged(HWND window, WPARAM wParam, LPARAM lParam) {
    const int32_t dpi = LOWORD(wParam);
    DesktopState& ui = desktopState();
    {
        std::lock_guard lock(ui.uiMu);
        ui.dpi = dpi > 0 ? dpi : kLogicalDpi;
    }
    const editBoxes boxes = currentEditBoxes();
    editFont().apply(dpi, {boxes.target, boxes.port, boxes.quotaLimit, boxes.quotaStartDay});
    const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
    if (suggested)
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    controlsVisibility();
    paintSoon();
}

// The dashboard's keys, looked at before the focused window (the dashboard
// or one of its edit boxes) gets them. True when the key was used.
bool dashboardKey(HWND window, const MSG& msg) {
    if (msg.message != WM_KEYDOWN || (msg.hwnd != window && !IsChild(window, msg.hwnd)))
        return false;
    DesktopState& ui = desktopState();
    int64_t tab;
    bool quotaFormShown;
    {
        std::lock_guard lock(ui.uiMu);
        tab = ui.activeTab;
        quotaFormShown = tab == kUsageTab && ui.quotaForm.open;
    }
    const editBoxes boxes = currentEditBoxes();
    keyPress k;
    k.key = uint32_t(msg.wParam);
    k.ctrl = GetKeyState(VK_CONTROL) < 0;
    k.shift = GetKeyState(VK_SHIFT) < 0;
    k.alt = GetKeyState(VK_MENU) < 0;
    k.focus = msg.hwnd == boxes.target          ? keyFocus::targetBox
              : msg.hwnd == boxes.port          ? keyFocus::portBox
              : msg.hwnd == boxes.quotaLimit    ? keyFocus::quotaLimitBox
              : msg.hwnd == boxes.quotaStartDay ? keyFocus::quotaStartDayBox
                                                : keyFocus::window;
    k.quotaFormShown = quotaFormShown;
    const std::string command = keyCommand(k, tab);
    if (command.empty()) return false;
    if (command == "hide") {
        // As closing does; without the tray icon the window stays.
        if (trayShown()) ShowWindow(window, SW_HIDE);
        return true;
    }
    WindowServices services(shownApp());
    handleUi(command, ui, shownApp(), services);
    if (command == "tab:" + std::to_string(kTestsTab) && boxes.target) {
        // Ready for typing a new target over the old one.
        SetFocus(boxes.target);
        SendMessageW(boxes.target, EM_SETSEL, 0, -1);
    }
    return true;
}

// The first place of the window: the preferred rectangle when the monitor's
// work area has room for it, otherwise fitted into the work area.
void placeWindow(HWND window, int32_t dpi) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const RECT& w = monitor.rcWork;
    const pixelRect r = firstWindowRect({w.left, w.top, w.right - w.left, w.bottom - w.top}, dpi,
                                        windowFrame(WS_OVERLAPPEDWINDOW, kLogicalDpi),
                                        windowFrame(WS_OVERLAPPEDWINDOW, dpi),
                                        {kMinClientWidth, kMinClientHeight});
    SetWindowPos(window, nullptr, r.x, r.y, r.w, r.h, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK desktopProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_SIZE:
            controlsVisibility();
            paintSoon();
            return 0;
        case WM_PAINT:
            windowPaint(window);
            return 0;
        case WM_CLOSE:
            // Closing only hides: the program ends from the tray.
            if (trayShown())
                ShowWindow(window, SW_HIDE);
            else
                nativeMessage("Rurozi tepsisi",
                              "Turkuaz tepsi simgesi henüz yüklenemediği için pencere açık bırakıldı.");
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_TIMER:
            onRefresh(window);
            readConnectionsWhileShown();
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
            return answerSessionEnd(shownApp(), message, wParam, "pencere");
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND createEdit(HWND parent, HMODULE module, const wchar_t* text, const pixelRect& r) {
    return CreateWindowExW(0, L"EDIT", text, kEditStyle, r.x, r.y, r.w, r.h, parent, nullptr,
                           module, nullptr);
}

// The edit boxes come after the first frame: the first one loads the
// common controls, which under Wine costs about a quarter of a bare
// window's start, and the first page has no box.
void createEditBoxes(HWND window, HMODULE module) {
    DesktopState& ui = desktopState();
    const int32_t dpi = windowDpi(window);
    const dpiScale scale(dpi);
    HWND target = createEdit(window, module, L"1.1.1.1", scale.rect(258, 204, 400, 29));
    HWND port = createEdit(window, module, L"443", scale.rect(258, 263, 180, 26));
    HWND quotaLimit = createEdit(window, module, L"", scale.rect(kQuotaLimitBoxRect));
    HWND quotaStartDay = createEdit(window, module, L"", scale.rect(kQuotaStartDayBoxRect));
    editFont().apply(dpi, {target, port, quotaLimit, quotaStartDay});
    {
        std::lock_guard lock(ui.uiMu);
        ui.targetEdit = asWindowHandle(target);
        ui.portEdit = asWindowHandle(port);
        ui.quotaForm.limitEdit = asWindowHandle(quotaLimit);
        ui.quotaForm.startDayEdit = asWindowHandle(quotaStartDay);
    }
    controlsVisibility();
}

}  // namespace

void runDesktop(App& app, bool background, DesktopLinks desktopLinks) {
    DesktopState& ui = desktopState();
    ui.desktopApp = &app;
    links() = std::move(desktopLinks);
    HMODULE module = GetModuleHandleW(nullptr);
    HICON icon = programIcon(32);

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = desktopProcedure;
    wc.hInstance = module;
    wc.hIcon = icon;
    wc.hIconSm = icon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kDesktopWindowClass;
    RegisterClassExW(&wc);

    HWND window = CreateWindowExW(0, kDesktopWindowClass,
                                  u16("Vuko Ruzedivoru Ağ ve Rurozi Zirazu").get(),
                                  WS_OVERLAPPEDWINDOW, 90, 70, 1230, 805, nullptr, nullptr, module,
                                  nullptr);
    if (!window) {
        nativeMessage("Uygulama hatası", "Masaüstü penceresi oluşturulamadı.");
        return;
    }
    const int32_t dpi = windowDpi(window);
    const dpiScale scale(dpi);
    placeWindow(window, dpi);
    RECT client{};
    GetClientRect(window, &client);
    {
        std::lock_guard lock(ui.uiMu);
        ui.mainWindow = asWindowHandle(window);
        ui.dpi = dpi;
        ui.clientWidth = scale.logicalExtent(client.right);
    }
    SetTimer(window, kTimerId, 2000, nullptr);
    if (!background) {
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);  // the first frame, painted now
    }
    createEditBoxes(window, module);
    if (links().afterFirstFrame) links().afterFirstFrame();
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
    std::lock_guard lock(ui.uiMu);
    ui.mainWindow = 0;
}

}  // namespace vuko
