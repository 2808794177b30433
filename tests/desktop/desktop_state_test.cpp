/*
 * Checks the element list behind hit testing and element identity, and also a fresh DesktopState
 * and maxInt32. Elements are added in paint order: target returns the earliest one holding the
 * point and skips plain texts, while topmost returns the latest of any kind. beginFrame starts the
 * next frame, in which an element added under a known key takes back its id. An id is lost once a
 * frame passes without its element.
 */
#include <gtest/gtest.h>

#include "desktop/desktop_state.hpp"

namespace vuko {
namespace {

// A target whose command's key is "adapter:<name>".
void addAt(ElementList& list, std::string name, int32_t x, int32_t y, int32_t w, int32_t h) {
    addTarget(list, Role::pushButton, name, {x, y, w, h}, SelectAdapter{name});
}

TEST(ElementList, FirstRegisteredTargetWinsAndEdgesAreExclusive) {
    ElementList list;
    addAt(list, "outer", 10, 10, 100, 50);
    addAt(list, "inner", 20, 20, 10, 10);
    addText(list, "a text is never a target", "", {0, 0, 500, 500});
    struct Case {
        int32_t x, y;
        const char* name;  // null: no target
    };
    // The outer target spans x 10 to 109 and y 10 to 59, so 109,59 is its last pixel and 110 or 60
    // already misses.
    for (const Case c : {Case{25, 25, "outer"}, Case{10, 10, "outer"}, Case{109, 59, "outer"},
                         Case{110, 30, nullptr}, Case{30, 60, nullptr}, Case{-5, 20, nullptr}}) {
        const Element* hit = list.target(c.x, c.y);
        if (!c.name) {
            EXPECT_EQ(hit, nullptr) << c.x << "," << c.y;
        } else {
            ASSERT_NE(hit, nullptr) << c.x << "," << c.y;
            EXPECT_EQ(hit->name, c.name);
        }
    }
    // What lies on top is what was painted last.
    EXPECT_EQ(list.topmost(25, 25)->name, "a text is never a target");
}

TEST(ElementList, AnIdStaysWhileItsElementIsShownAndGoesWithIt) {
    ElementList list;
    addAt(list, "a", 0, 0, 10, 10);
    addText(list, "İndirme", "1.00 Mbps", {0, 20, 10, 10});
    const uint32_t a = list.items()[0].id, card = list.items()[1].id;
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, card);

    // The next frame: the card's figure changed, the button moved, a new one came.
    list.beginFrame();
    addText(list, "İndirme", "2.50 Mbps", {0, 20, 10, 10});
    addAt(list, "b", 0, 40, 10, 10);
    // Added in another order and place than before, so only the key can link it to its old id.
    addAt(list, "a", 50, 0, 10, 10);
    EXPECT_EQ(list.byKey("text:İndirme")->id, card);
    EXPECT_EQ(list.byKey("adapter:a")->id, a);
    const uint32_t b = list.byKey("adapter:b")->id;
    EXPECT_NE(b, a);
    EXPECT_NE(b, card);

    // A frame without "a": its id names nothing, and it is not given again.
    list.beginFrame();
    addAt(list, "b", 0, 40, 10, 10);
    EXPECT_EQ(list.byId(a), nullptr);
    list.beginFrame();
    addAt(list, "a", 0, 0, 10, 10);
    EXPECT_NE(list.byKey("adapter:a")->id, a);
}

TEST(ElementList, AnElementShownTwiceIsTwoElements) {
    ElementList list;
    addText(list, "Aynı satır", "", {0, 0, 10, 10});
    addText(list, "Aynı satır", "", {0, 20, 10, 10});
    ASSERT_EQ(list.items().size(), 2u);
    EXPECT_NE(list.items()[0].id, list.items()[1].id);
    // The keys must differ too, or a lookup by key could reach only one of them.
    EXPECT_NE(list.items()[0].key, list.items()[1].key);
}

TEST(DesktopState, NoElementsBeforeTheFirstFrame) {
    DesktopState ui;
    EXPECT_EQ(ui.elements.target(0, 0), nullptr);
    EXPECT_EQ(ui.activeTab, Tab::overview);
    EXPECT_EQ(ui.mainWindow, 0u);
    EXPECT_TRUE(ui.lastTrafficAt.isZero());
}

TEST(ElementList, TargetsNearTheLimitsDoNotWrap) {
    ElementList list;
    // The right edge exceeds INT32_MAX; wrapped to a negative number, it would make the hit below
    // miss.
    addAt(list, "far", INT32_MAX - 5, 0, 100, 10);
    EXPECT_NE(list.target(INT32_MAX - 1, 5), nullptr);
    EXPECT_EQ(list.target(INT32_MIN, 5), nullptr);
}

TEST(MaxInt32, EditBoxWidth) {
    EXPECT_EQ(maxInt32(700 - 580, 170), 170);
    EXPECT_EQ(maxInt32(1230 - 580, 170), 650);
    EXPECT_EQ(maxInt32(-3, -7), -3);
}

}  // namespace
}  // namespace vuko
