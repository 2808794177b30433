// The frame on screen is painted again only when something it shows changed.
#include "desktop/repaint_rule.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "desktop/commands.hpp"
#include "desktop/frame.hpp"

namespace vuko {
namespace {

// A watch whose rounds the test counts up.
class CountedRounds final : public QualityMonitor {
public:
    // The fixed, empty answers keep the watch from differing between two readings in any way but
    // its count.
    quality::QualityView view() const override { return {}; }
    quality::QualityStore store() const override { return {}; }
    // The only answer that varies, and so the only way the rule can learn of a round.
    uint64_t changes() const override { return rounds_; }
    Status save() override { return Status::success(); }
    std::string loadNotice() const override { return {}; }
    Status saveBeforeSessionEnd(std::chrono::milliseconds) override { return Status::success(); }
    Status finish() override { return Status::success(); }
    // The page holds the watch as const, as the program's pages do.
    void round() const { ++rounds_; }

private:
    // Mutable so that the const round() can raise it.
    mutable uint64_t rounds_ = 0;
};

struct Change {
    const char* what;
    // Runs between painted() and the next due(). The client size is passed by reference because
    // the test holds it outside the state and the app.
    std::function<void(DesktopState&, App&, int32_t& W, int32_t& H)> apply;
    // The pages on which the change must repaint; all others must not.
    std::vector<int64_t> repaints;
};

// Built from kTabCount, so a tab added later is expected to repaint too.
std::vector<int64_t> everyPage() {
    std::vector<int64_t> tabs;
    for (int64_t t = 0; t < kTabCount; ++t) tabs.push_back(t);
    return tabs;
}

TEST(RepaintRule, OnlyAChangeToWhatThePageShowsPaintsAgain) {
    // The first row is the control: with nothing changed, no page may ask for a repaint.
    const Change changes[] = {
        {"nothing", [](DesktopState&, App&, int32_t&, int32_t&) {}, {}},
        {"a monitor pass", [](DesktopState&, App& app, int32_t&, int32_t&) { app.liveChanged(); },
         {0, 1, tabIndex(Tab::usage)}},
        {"a probe round",
         [](DesktopState& ui, App&, int32_t&, int32_t&) {
             // The cast is valid because the test puts a CountedRounds into every state it makes.
             static_cast<const CountedRounds&>(*ui.qualityMonitor).round();
         },
         {tabIndex(Tab::quality)}},
        {"an audit started, failed or saved", [](DesktopState&, App& app, int32_t&, int32_t&) { app.changed(); },
         everyPage()},
        {"a network test's output", [](DesktopState& ui, App&, int32_t&, int32_t&) { finishNetworkTest(ui, "ok"); },
         everyPage()},
        {"the client size", [](DesktopState&, App&, int32_t& W, int32_t&) { W += 1; }, everyPage()},
        {"the client height", [](DesktopState&, App&, int32_t&, int32_t& H) { H -= 10; }, everyPage()},
        {"the DPI", [](DesktopState& ui, App&, int32_t&, int32_t&) { ui.dpi = 144; }, everyPage()},
        {"high contrast", [](DesktopState& ui, App&, int32_t&, int32_t&) { ui.highContrast = true; }, everyPage()},
        {"another page", [](DesktopState& ui, App&, int32_t&, int32_t&) { ui.activeTab = tabAfter(ui.activeTab, 1); },
         everyPage()},
    };
    for (const Change& c : changes) {
        for (int64_t tab = 0; tab < kTabCount; ++tab) {
            // State, app and rule are new for each pair of change and tab, so a change such as the
            // DPI does not reach the next pair.
            DesktopState ui;
            App app("unused");
            ui.activeTab = *tabAt(tab);
            ui.qualityMonitor = std::make_shared<CountedRounds>();
            int32_t W = 1230, H = 805;
            RepaintRule rule;
            EXPECT_TRUE(rule.due(frameInputs(ui, app, W, H))) << "nothing painted yet";
            // Records the inputs from before the change; the next due() is measured against them.
            rule.painted(frameInputs(ui, app, W, H));
            c.apply(ui, app, W, H);
            // Looks up the tab the round began on, which for "another page" is no longer the
            // active one.
            const bool expected = std::find(c.repaints.begin(), c.repaints.end(), tab) != c.repaints.end();
            EXPECT_EQ(rule.due(frameInputs(ui, app, W, H)), expected) << c.what << " on tab " << tab;
            rule.painted(frameInputs(ui, app, W, H));
            // Once the changed frame is recorded the rule must settle, or the same frame would be
            // painted again and again.
            EXPECT_FALSE(rule.due(frameInputs(ui, app, W, H))) << c.what << " painted on tab " << tab;
        }
    }
}

}  // namespace
}  // namespace vuko
