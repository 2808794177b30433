// The one mapping between the layout's logical pixels and the window's
// physical ones, at the DPIs of 100 % to 200 % scaling.
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/desktop_state.hpp"
#include "desktop/dpi_scale.hpp"

namespace vuko {
namespace {

constexpr int32_t kDpis[] = {96, 120, 144, 168, 192};

// Rectangles of the layout: the header band, a metric card, a tab row, the
// tick of a card, a chart legend dot, a one-pixel sliver.
constexpr PixelRect kRects[] = {{0, 0, 1230, 80},  {238, 159, 115, 107}, {11, 144, 188, 48},
                                {17, 19, 5, 21},   {375, 782, 10, 5},    {1, 1, 1, 1},
                                {-20, -7, 31, 9}};

TEST(DpiScale, RectanglesThatMeetStillMeet) {
    for (const int32_t dpi : kDpis) {
        const DpiScale s(dpi);
        for (const PixelRect& r : kRects) {
            const PixelRect right{r.x + r.w, r.y, 37, r.h};
            const PixelRect below{r.x, r.y + r.h, r.w, 13};
            const PixelRect a = s.rect(r), b = s.rect(right), c = s.rect(below);
            // No gap and no overlap between neighbours.
            EXPECT_EQ(a.x + a.w, b.x) << dpi << " " << r.x;
            EXPECT_EQ(a.y + a.h, c.y) << dpi << " " << r.y;
            // Each size is within a pixel of the exact product.
            EXPECT_LE(std::abs(a.w - r.w * dpi / 96.0), 1.0) << dpi;
            EXPECT_LE(std::abs(a.h - r.h * dpi / 96.0), 1.0) << dpi;
        }
    }
}

TEST(DpiScale, AClickMappedBackLandsInTheSameTarget) {
    for (const int32_t dpi : kDpis) {
        const DpiScale s(dpi);
        ElementList ui;
        for (const PixelRect& r : kRects)
            addTarget(ui, Role::pushButton, std::to_string(r.x), r, SelectAdapter{std::to_string(r.x)});
        // Every physical pixel around the targets: the target whose scaled
        // rectangle holds the pixel is the one the logical hit test finds.
        for (int32_t py = s.px(-30); py < s.px(300); ++py) {
            for (int32_t px = s.px(-30); px < s.px(420); px += 3) {
                const Element* expected = nullptr;
                for (const Element& b : ui.items()) {
                    const PixelRect t = s.rect(b.rect);
                    if (t.x <= px && px < t.x + t.w && t.y <= py && py < t.y + t.h) {
                        expected = &b;
                        break;
                    }
                }
                ASSERT_EQ(ui.target(s.logical(px), s.logical(py)), expected)
                    << dpi << ": " << px << "," << py;
            }
        }
    }
}

TEST(DpiScale, LogicalIsTheInverseOfPx) {
    for (const int32_t dpi : kDpis) {
        const DpiScale s(dpi);
        for (int32_t l = -300; l <= 3000; ++l) {
            // The first physical pixel of a logical one maps back to it.
            EXPECT_EQ(s.logical(s.px(l)), l) << dpi;
            EXPECT_LT(s.logical(s.px(l + 1) - 1), l + 1) << dpi;
        }
        for (int32_t n = 1; n <= 3000; ++n) {
            // The logical size of a client area covers every physical pixel.
            const int32_t e = s.logicalExtent(n);
            EXPECT_GE(s.px(e), n) << dpi;
            EXPECT_LT(s.px(e - 1), n) << dpi;
        }
    }
}

TEST(DpiScale, KnownValues) {
    const DpiScale same, half(144), double_(192), quarter(120);
    EXPECT_EQ(same.rect(238, 159, 115, 107), (PixelRect{238, 159, 115, 107}));
    EXPECT_EQ(half.rect(238, 159, 115, 107), (PixelRect{357, 239, 173, 160}));
    EXPECT_EQ(double_.rect(90, 70, 1230, 805), (PixelRect{180, 140, 2460, 1610}));
    EXPECT_EQ(quarter.px(1230), 1538);  // 1537.5, halves upward
    EXPECT_EQ(half.px(-5), -7);         // −7.5, halves upward
    // Lengths never vanish: a one-pixel line stays visible at any DPI.
    EXPECT_EQ(DpiScale(72).length(1), 1);
    EXPECT_EQ(half.length(1), 2);
    EXPECT_EQ(half.length(13), 20);
    EXPECT_EQ(half.length(0), 0);
    EXPECT_EQ(DpiScale(0).dpi(), 96);
    // Extremes saturate instead of wrapping.
    EXPECT_EQ(double_.px(INT32_MAX), INT32_MAX);
    EXPECT_EQ(double_.px(INT32_MIN), INT32_MIN);
    EXPECT_LT(half.logical(-1), 0);
}

}  // namespace
}  // namespace vuko
