#include <gtest/gtest.h>

#include "desktop/window_placement.hpp"

namespace vuko {
namespace {

TEST(FirstWindowRect, FitsTheWorkArea) {
    struct Case {
        const char* screen;
        PixelRect work;
        int32_t dpi;
        FrameSize frame;  // at dpi
        PixelRect expected;
    };
    // Windows 10's frame at 96 DPI; the client area is 1214 x 766 logical.
    constexpr FrameSize frame96{16, 39};
    const Case cases[] = {
        {"1920x1080, taskbar below", {0, 0, 1920, 1040}, 96, frame96, {90, 70, 1230, 805}},
        {"1366x768, taskbar below", {0, 0, 1366, 728}, 96, frame96, {90, 0, 1230, 728}},
        {"1366x768, no taskbar", {0, 0, 1366, 768}, 96, frame96, {90, 0, 1230, 768}},
        // 1536 x 824 logical.
        {"1920x1080 at 125 %", {0, 0, 1920, 1030}, 120, {20, 48}, {113, 24, 1538, 1006}},
        // 1280 x 688 logical: too low and, once 135 px in, too wide.
        {"1920x1080 at 150 %", {0, 0, 1920, 1032}, 144, {22, 53}, {77, 0, 1843, 1032}},
        {"2560x1440 at 200 %", {0, 0, 2560, 1392}, 192, {28, 67}, {104, 0, 2456, 1392}},
        {"3840x2160 at 150 %", {0, 0, 3840, 2112}, 144, {22, 53}, {135, 105, 1843, 1202}},
        // Smaller than the minimum: the minimum, from the top left.
        {"800x600", {0, 0, 800, 600}, 96, frame96, {0, 0, 800, 619}},
        // A taskbar on the left and a second monitor to the right.
        {"taskbar left", {62, 0, 1304, 768}, 96, frame96, {136, 0, 1230, 768}},
        {"second monitor", {1920, -200, 1280, 984}, 96, frame96, {1970, -130, 1230, 805}},
    };
    for (const Case& c : cases) {
        const PixelRect r = firstWindowRect(c.work, c.dpi, frame96, c.frame, {770, 580});
        EXPECT_EQ(r, c.expected) << c.screen << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        const DpiScale s(c.dpi);
        if (c.work.w >= s.px(770) + c.frame.w && c.work.h >= s.px(580) + c.frame.h) {
            EXPECT_GE(r.x, c.work.x) << c.screen;
            EXPECT_GE(r.y, c.work.y) << c.screen;
            EXPECT_LE(r.x + r.w, c.work.x + c.work.w) << c.screen;
            EXPECT_LE(r.y + r.h, c.work.y + c.work.h) << c.screen;
        }
    }
}

TEST(FirstWindowRect, TheClientAreaScalesWithTheDpi) {
    // Wine's frame: 8 x 27 at 96 DPI, 10 x 38 at 144 DPI. The client area
    // at 150 % is exactly 1.5 times the one at 100 %.
    const PixelRect at96 = firstWindowRect({0, 0, 2400, 1500}, 96, {8, 27}, {8, 27}, {770, 580});
    const PixelRect at144 = firstWindowRect({0, 0, 2400, 1500}, 144, {8, 27}, {10, 38}, {770, 580});
    EXPECT_EQ(at96, (PixelRect{90, 70, 1230, 805}));
    EXPECT_EQ(at144, (PixelRect{135, 105, 1843, 1205}));
    EXPECT_EQ((at144.w - 10) * 2, (at96.w - 8) * 3);
    EXPECT_EQ((at144.h - 38) * 2, (at96.h - 27) * 3);
}

}  // namespace
}  // namespace vuko
