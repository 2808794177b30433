#include <gtest/gtest.h>

#include "desktop/desktop_state.hpp"

namespace vuko {
namespace {

TEST(DesktopState, FirstRegisteredTargetWinsAndEdgesAreExclusive) {
    DesktopState ui;
    ui.click("outer", 10, 10, 100, 50);
    ui.click("inner", 20, 20, 10, 10);
    struct Case {
        int32_t x, y;
        const char* name;  // null: no target
    };
    for (const Case c : {Case{25, 25, "outer"}, Case{10, 10, "outer"}, Case{109, 59, "outer"},
                         Case{110, 30, nullptr}, Case{30, 60, nullptr}, Case{-5, 20, nullptr}}) {
        const uiButton* hit = ui.hit(c.x, c.y);
        if (!c.name) {
            EXPECT_EQ(hit, nullptr) << c.x << "," << c.y;
        } else {
            ASSERT_NE(hit, nullptr) << c.x << "," << c.y;
            EXPECT_EQ(hit->name, c.name);
        }
    }
}

TEST(DesktopState, NoTargetsBeforeTheFirstFrame) {
    DesktopState ui;
    EXPECT_EQ(ui.hit(0, 0), nullptr);
    EXPECT_EQ(ui.activeTab, 0);
    EXPECT_EQ(ui.mainWindow, 0u);
    EXPECT_TRUE(ui.lastTrafficAt.isZero());
}

TEST(DesktopState, TargetsNearTheLimitsDoNotWrap) {
    DesktopState ui;
    ui.click("far", INT32_MAX - 5, 0, 100, 10);
    EXPECT_NE(ui.hit(INT32_MAX - 1, 5), nullptr);
    EXPECT_EQ(ui.hit(INT32_MIN, 5), nullptr);
}

TEST(MaxInt32, EditBoxWidth) {
    EXPECT_EQ(maxInt32(700 - 580, 170), 170);
    EXPECT_EQ(maxInt32(1230 - 580, 170), 650);
    EXPECT_EQ(maxInt32(-3, -7), -3);
}

}  // namespace
}  // namespace vuko
