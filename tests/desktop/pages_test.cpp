// The page rows and the edit-box rows: what each page and each box is, and
// that the frame, its elements and its copy follow the shown page's row.
#include "desktop/pages.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

#include "tests/desktop/frame_harness.hpp"

namespace vuko {
namespace {

TEST(PageRows, EachPageHasItsRowInSidebarOrderWithALabelAndAGlyph) {
    std::set<std::string_view> labels, glyphs;
    for (int32_t i = 0; i < kTabCount; ++i) {
        const PageRow& row = pageRows()[size_t(i)];
        EXPECT_EQ(row.tab, *tabAt(i));
        EXPECT_EQ(&pageRow(row.tab), &row);
        EXPECT_FALSE(row.label.empty()) << i;
        EXPECT_FALSE(row.glyph.empty()) << i;
        EXPECT_NE(row.draw, nullptr) << row.label;
        EXPECT_TRUE(labels.insert(row.label).second) << "two pages named " << row.label;
        EXPECT_TRUE(glyphs.insert(row.glyph).second) << "two pages drawn with " << row.glyph;
        // A page counting passes or rounds has figures that change with
        // them, which only the App's counters do not tell.
        if (row.waitsForReading) EXPECT_TRUE(row.live.monitorPasses) << row.label;
    }
}

// What a frame of each page copies beyond what every frame copies.
TEST(PageRows, AFrameCopiesWhatItsPageShows) {
    enum class Copied { nothing, usage, quality };
    const std::pair<Tab, Copied> cases[] = {
        {Tab::overview, Copied::nothing}, {Tab::traffic, Copied::nothing},   {Tab::windowsInfo, Copied::nothing},
        {Tab::networkTests, Copied::nothing}, {Tab::reports, Copied::nothing}, {Tab::settings, Copied::nothing},
        {Tab::usage, Copied::usage},      {Tab::connections, Copied::nothing}, {Tab::quality, Copied::quality},
    };
    for (const auto& [tab, copied] : cases) {
        Frame f(tabIndex(tab));
        std::lock_guard lock(f.ui.uiMu);
        const FrameData data = copyFrameData(*f.app, f.ui);
        EXPECT_EQ(std::holds_alternative<std::monostate>(data.page), copied == Copied::nothing) << tabIndex(tab);
        const UsageFigures* usage = std::get_if<UsageFigures>(&data.page);
        EXPECT_EQ(usage != nullptr, copied == Copied::usage) << tabIndex(tab);
        // The fixture's quota: 71 % of its limit, for the frame's own day.
        if (usage) EXPECT_TRUE(usage->quota.has_value());
        EXPECT_EQ(std::holds_alternative<quality::QualityView>(data.page), copied == Copied::quality) << tabIndex(tab);
    }
}

// Before the watch starts, the quality page says what the settings promise.
TEST(PageRows, TheQualityPageBeforeTheWatchStartsFollowsTheSettings) {
    for (const bool enabled : {true, false}) {
        Frame f(tabIndex(Tab::quality));
        f.ui.qualityMonitor.reset();
        f.app->cfg.QualityEnabled = enabled;
        std::lock_guard lock(f.ui.uiMu);
        const FrameData data = copyFrameData(*f.app, f.ui);
        ASSERT_TRUE(std::holds_alternative<quality::QualityView>(data.page));
        EXPECT_EQ(std::get<quality::QualityView>(data.page).state,
                  enabled ? quality::QualityState::measuring : quality::QualityState::off);
    }
}

// Which boxes each page shows, with the quota form open and closed: the
// boxes' windows (editBoxShown) and their places among the frame's
// elements must agree, each at its row's place inside the page.
TEST(EditBoxRows, BoxesShowOnlyOnTheirPageAndWhereTheirRowPlacesThem) {
    // The tests page always shows its two; the usage page its two while
    // the quota form is open; no other page any.
    const auto expected = [](Tab tab, bool formOpen) -> std::set<EditBox> {
        if (tab == Tab::networkTests) return {EditBox::target, EditBox::port};
        if (tab == Tab::usage && formOpen) return {EditBox::quotaLimit, EditBox::quotaStartDay};
        return {};
    };
    for (const auto& [W, H] : {std::pair{1230, 805}, std::pair{770, 580}, std::pair{1920, 1080}}) {
        const PixelRect page = pageRect(W, H);
        for (const PageRow& shownPage : pageRows()) {
            for (const bool formOpen : {false, true}) {
                Frame f(tabIndex(shownPage.tab));
                f.ui.quotaForm.open = formOpen;
                f.paint(W, H);
                const std::string where = std::string(shownPage.label) + (formOpen ? ", form open " : " ") +
                                          std::to_string(W) + "x" + std::to_string(H);
                std::set<EditBox> painted;
                for (const Element& e : f.ui.elements.items()) {
                    if (e.role != Role::editBox) continue;
                    ASSERT_TRUE(e.box.has_value()) << e.name;
                    painted.insert(*e.box);
                    const EditBoxRow& row = editBoxRow(*e.box);
                    EXPECT_EQ(e.name, row.label);
                    const PixelRect at = row.place(page);
                    EXPECT_EQ((std::array{e.rect.x, e.rect.y, e.rect.w, e.rect.h}),
                              (std::array{at.x, at.y, at.w, at.h}))
                        << row.label << " " << where;
                    EXPECT_GE(at.x, page.x) << row.label << " " << where;
                    EXPECT_LE(at.x + at.w, page.x + page.w) << row.label << " " << where;
                    EXPECT_GE(at.y, page.y) << row.label << " " << where;
                }
                EXPECT_EQ(painted, expected(shownPage.tab, formOpen)) << where;
                std::set<EditBox> windowsShown;
                for (const EditBoxRow& row : editBoxRows())
                    if (editBoxShown(row, f.ui)) windowsShown.insert(row.box);
                EXPECT_EQ(windowsShown, painted) << where;
            }
        }
    }
}

TEST(EditBoxRows, EachBoxHasItsRowAndIsFoundByItsFocusKey) {
    std::set<std::string_view> labels;
    for (size_t i = 0; i < kEditBoxCount; ++i) {
        const EditBoxRow& row = editBoxRows()[i];
        EXPECT_EQ(row.box, static_cast<EditBox>(i));
        EXPECT_TRUE(labels.insert(row.label).second) << row.label;
        EXPECT_EQ(editBoxOfKey(editBoxKey(row.box)), row.box) << row.label;
    }
    EXPECT_EQ(editBoxOfKey("tab:3"), std::nullopt);
    EXPECT_EQ(editBoxOfKey(""), std::nullopt);
}

TEST(EditBoxWindows, ABoxIsKnownByItsWindowAndNoOtherWindowIsABox) {
    EditBoxWindows boxes;
    EXPECT_EQ(boxes.boxOf(0), std::nullopt) << "no window is no box, also before the boxes exist";
    EXPECT_EQ(boxes.boxOf(0x1234), std::nullopt);
    boxes.adopt(EditBox::port, 0x20);
    boxes.adopt(EditBox::quotaStartDay, 0x40);
    EXPECT_EQ(boxes.boxOf(0x20), EditBox::port);
    EXPECT_EQ(boxes.boxOf(0x40), EditBox::quotaStartDay);
    EXPECT_EQ(boxes.boxOf(0x30), std::nullopt);
    EXPECT_EQ(boxes.boxOf(0), std::nullopt) << "the boxes not made yet are no window";
    EXPECT_EQ(boxes.of(EditBox::target), 0u);
}

// The adapter the traffic page selected is highlighted there only, though
// the overview draws the same list.
TEST(PageRows, OnlyTheTrafficPageShowsTheSelectedAdapter) {
    for (const Tab tab : {Tab::overview, Tab::traffic}) {
        Frame f(tabIndex(tab));
        f.ui.selectedAdapter = "Wi-Fi";
        f.paint(1230, 805);
        const Element* row = nullptr;
        for (const Element& e : f.ui.elements.items())
            if (e.role == Role::listItem && e.name == "Wi-Fi") row = &e;
        ASSERT_NE(row, nullptr) << tabIndex(tab);
        EXPECT_EQ(row->selected, tab == Tab::traffic);
    }
}

}  // namespace
}  // namespace vuko
