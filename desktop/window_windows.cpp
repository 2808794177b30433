#include "desktop/window_windows.hpp"

#include <mutex>
#include <shared_mutex>
#include <thread>

#include "collect/audit.hpp"
#include "collect/traffic.hpp"
#include "core/detached.hpp"
#include "core/storage.hpp"
#include "core/win32_windows.hpp"
#include "desktop/commands.hpp"
#include "desktop/desktop_state_windows.hpp"
#include "desktop/frame.hpp"
#include "desktop/gdi_painter_windows.hpp"
#include "desktop/program_icon_windows.hpp"
#include "diagnostics/network_test.hpp"
#include "install/platform_windows.hpp"
#include "reports/explorer.hpp"
#include "reports/export.hpp"
#include "tray/tray_windows.hpp"

namespace vuko {

namespace {

constexpr UINT kDestroyMessage = WM_APP + 1;
constexpr UINT kRepaintMessage = WM_APP + 2;
constexpr UINT_PTR kTimerId = 1;
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;  // 0x50800080

App& shownApp() { return *desktopState().desktopApp; }

class WindowServices final : public UiServices {
public:
    explicit WindowServices(App& app) : app_(app) {}

    void paintSoon() override { vuko::paintSoon(); }
    void controlsVisibility() override { vuko::controlsVisibility(); }
    std::string targetText() override { return textControl(editBox(&DesktopState::targetEdit)); }
    std::string portText() override { return textControl(editBox(&DesktopState::portEdit)); }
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

// The traffic-history step of every timer message.
void onTimer() {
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
    paintSoon();
}

void onLeftButtonUp(LPARAM lParam) {
    DesktopState& ui = desktopState();
    std::vector<uiButton> targets;
    {
        std::lock_guard lock(ui.uiMu);
        targets = ui.buttons;
    }
    // Signed 16-bit: a point left of or above the client area is negative.
    const int32_t px = static_cast<int16_t>(lParam & 0xFFFF);
    const int32_t py = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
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
// shows a half-painted frame.
void windowPaint(HWND window) {
    PaintSession session(window);
    RECT r{};
    GetClientRect(window, &r);
    const int32_t W = r.right, H = r.bottom;
    HDC mem = CreateCompatibleDC(session.dc);
    HBITMAP bitmap = CreateCompatibleBitmap(session.dc, W, H);
    HGDIOBJ oldBitmap = SelectObject(mem, bitmap);
    const iconHandle headerIcon = asIconHandle(programIcon(48));
    {
        gdiPainter p(mem);
        DesktopState& ui = desktopState();
        {
            std::lock_guard lock(ui.uiMu);
            ui.clientWidth = W;
            drawScreen(p, W, H, ui, shownApp(), headerIcon);
        }
        p.cleanup();
    }
    BitBlt(session.dc, 0, 0, W, H, mem, 0, 0, SRCCOPY);
    SelectObject(mem, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(mem);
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
            if (trayReady())
                ShowWindow(window, SW_HIDE);
            else
                nativeMessage("Rurozi tepsisi",
                              "Turkuaz tepsi simgesi henüz yüklenemediği için pencere açık bırakıldı.");
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_TIMER:
            onTimer();
            return 0;
        case WM_LBUTTONUP:
            onLeftButtonUp(lParam);
            return 0;
        case kDestroyMessage:
            DestroyWindow(window);
            return 0;
        case kRepaintMessage:
            paintSoon();
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND createEdit(HWND parent, HMODULE module, const wchar_t* text, int x, int y, int w, int h) {
    return CreateWindowExW(0, L"EDIT", text, kEditStyle, x, y, w, h, parent, nullptr, module,
                           nullptr);
}

}  // namespace

void runDesktop(App& app, bool background) {
    DesktopState& ui = desktopState();
    ui.desktopApp = &app;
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
    HWND target = createEdit(window, module, L"1.1.1.1", 258, 204, 400, 29);
    HWND port = createEdit(window, module, L"443", 258, 263, 180, 26);
    {
        std::lock_guard lock(ui.uiMu);
        ui.mainWindow = asWindowHandle(window);
        ui.targetEdit = asWindowHandle(target);
        ui.portEdit = asWindowHandle(port);
        ui.clientWidth = 1230;
    }
    controlsVisibility();
    SetTimer(window, kTimerId, 2000, nullptr);
    if (!background) {
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);
    }
    // The waiter: the window goes when the user ends the program. Without
    // it, the loop looks at the signal itself; the 2-second timer wakes it.
    const bool waiter = startDetached([&app, window] {
        app.done.wait();
        PostMessageW(window, kDestroyMessage, 0, 0);
    });

    MSG msg;
    bool destroyPosted = waiter;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        if (!destroyPosted && app.done.isClosed())
            destroyPosted = PostMessageW(window, kDestroyMessage, 0, 0);
    }
    std::lock_guard lock(ui.uiMu);
    ui.mainWindow = 0;
}

}  // namespace vuko
