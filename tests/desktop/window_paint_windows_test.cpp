// The dashboard window itself: a repaint that Windows clips to a small
// region must still leave the whole new frame on the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>

#include "core/app.hpp"
#include "desktop/desktop_state_windows.hpp"
#include "desktop/window_windows.hpp"
#include "tests/desktop/offscreen_bitmap_windows.hpp"

namespace vuko {
namespace {

constexpr int64_t kWindowsTab = 2, kReportsTab = 4, kSettingsTab = 5;

// The client area as the window's surface holds it, once its thread has
// painted what it was asked to: no update region is left, and a message
// sent through its queue has come back. A frame the window believes
// painted but left stale stays stale here, which is what the test looks for.
std::unique_ptr<offscreenBitmap> captureClient(HWND window) {
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         GetUpdateRect(window, nullptr, FALSE) && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &answer);
    RECT r{};
    GetClientRect(window, &r);
    auto shot = std::make_unique<offscreenBitmap>(r.right, r.bottom);
    HDC dc = GetDC(window);
    BitBlt(shot->dc(), 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    return shot;
}

int64_t differingPixels(const offscreenBitmap& a, const offscreenBitmap& b) {
    const std::vector<uint8_t> x = a.rgb(), y = b.rgb();
    if (x.size() != y.size()) return -1;
    int64_t n = 0;
    for (size_t i = 0; i < x.size(); i += 3)
        if (x[i] != y[i] || x[i + 1] != y[i + 1] || x[i + 2] != y[i + 2]) ++n;
    return n;
}

TEST(DashboardWindow, APartialRepaintAfterAChangeDrawsTheWholeNewFrame) {
    App app{(std::filesystem::temp_directory_path() / "vuko-window-paint").string()};
    ProgramIcons icons;
    DashboardWindow dashboard(app, icons);
    std::promise<void> firstFrame;
    std::thread loop([&] {
        dashboard.run(false, DesktopLinks{[] { return false; }, [&] { firstFrame.set_value(); }, {}, nullptr});
    });
    ASSERT_EQ(firstFrame.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    DesktopState& ui = dashboard.state();
    const HWND window = mainWindowOf(ui);
    ASSERT_NE(window, nullptr);
    // The edit boxes are made just after the first frame; their making
    // (and the common controls it loads) must not fall between a test's
    // two captures.
    const auto boxesMade = [&ui] {
        std::lock_guard lock(ui.uiMu);
        return ui.editBoxes.of(EditBox::target) != 0 && ui.editBoxes.of(EditBox::quotaStartDay) != 0;
    };
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         !boxesMade() && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(boxesMade());
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);

    // Pages without live figures or edit boxes, so only the change shows.
    for (const int64_t tab : {kSettingsTab, kWindowsTab, kReportsTab}) {
        {
            // As another task changes what the frame shows, before any
            // refresh has looked at it.
            std::lock_guard lock(ui.uiMu);
            ui.activeTab = *tabAt(tab);
        }
        RECT corner{0, 0, 8, 8};
        RedrawWindow(window, &corner, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const auto afterPartial = captureClient(window);
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const auto whole = captureClient(window);
        ASSERT_TRUE(afterPartial->ok() && whole->ok());
        EXPECT_EQ(differingPixels(*afterPartial, *whole), 0) << "tab " << tab;
    }

    app.done.close();
    loop.join();
}

}  // namespace
}  // namespace vuko
