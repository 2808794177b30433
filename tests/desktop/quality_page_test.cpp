// The connection-quality page: where it draws what, at the sizes a user
// meets, and the two pieces of arithmetic its drawing rests on.
#include <gtest/gtest.h>

#include <algorithm>

#include "desktop/frame.hpp"
#include "desktop/frame_data.hpp"
#include "desktop/quality_timeline.hpp"
#include "desktop/rtt_chart.hpp"
#include "quality/quality_texts.hpp"
#include "tests/desktop/frame_harness.hpp"

namespace vuko {
namespace {

using quality::MinuteState;

// A frame opened on the quality page, with lookups into the elements that painting leaves behind.
// Call paint before them. The pointers they return belong to the frame's element list, so use them
// before the next paint and while the frame lives.
struct QualityFrame : Frame {
    QualityFrame() : Frame(tabIndex(Tab::quality)) {}
    // Gives the first element of that name, or null when there is none, which tests also use to
    // show that something was not drawn.
    const Element* byName(std::string_view name) const {
        for (const Element& e : ui.elements.items())
            if (e.name == name) return &e;
        return nullptr;
    }
    // The space after the prefix keeps the heading "Kesintiler (0)" out. Alerts are excluded
    // because the banner's sentence, "Kesinti listesi…", starts with the same word. Rows come in
    // the order of the element list.
    std::vector<const Element*> outageRows() const {
        std::vector<const Element*> rows;
        for (const Element& e : ui.elements.items())
            if (e.name.rfind("Kesinti ", 0) == 0 && e.role != Role::alert) rows.push_back(&e);
        return rows;
    }
};

// The comparisons are strict, so rectangles that merely touch do not overlap: one from 0 to 10 and
// another starting at 10 are apart.
bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Small windows may drop the chart and, with a banner, even all outage rows, so each case states
// what must remain. The banner is produced by setting a status text before painting.
TEST(QualityPage, EverySizeKeepsItsCardsApartInsideThePageAndShowsTheOutages) {
    struct Case {
        int32_t W, H;
        bool banner, chart;
        size_t rowsAtLeast;
    } cases[] = {
        {770, 580, false, false, 2}, {770, 580, true, false, 0}, {1230, 805, false, true, 4},
        {1230, 805, true, true, 3},  {1920, 1080, false, true, 4}, {800, 1000, false, true, 4},
    };
    for (const Case& c : cases) {
        QualityFrame f;
        if (c.banner) f.ui.statusText = "Kesinti listesi panoya kopyalandı: 4 kesinti.";
        f.paint(c.W, c.H);
        const std::string at = std::to_string(c.W) + "x" + std::to_string(c.H) + (c.banner ? " banner" : "");
        const PixelRect page = pageRect(c.W, c.H);
        // A banner takes the lowest 67 pixels, so at a height of 805 the content must end by 738.
        const int32_t bottom = c.H - (c.banner ? 67 : 0);
        std::vector<PixelRect> cards;
        // Cards are recognised by their corner radius, 16 or 18, and by lying right of the
        // sidebar. If a card's radius changes, change it here too, or that card goes unchecked.
        for (const drawCall& r : f.p.of(drawKind::round))
            if (r.x >= page.x && (r.corner == 16 || r.corner == 18)) cards.push_back({r.x, r.y, r.w, r.h});
        ASSERT_GE(cards.size(), 3u) << at;  // state, 24 hours and outages at the least
        for (size_t i = 0; i < cards.size(); ++i) {
            const PixelRect& r = cards[i];
            EXPECT_GE(r.y, page.y) << at;
            EXPECT_LE(r.x + r.w, page.x + page.w) << at;
            EXPECT_LE(r.y + r.h, bottom) << at << " card " << i;
            for (size_t j = i + 1; j < cards.size(); ++j) EXPECT_FALSE(overlap(r, cards[j])) << at << " " << i << "/" << j;
        }
        // Checked for equality in both directions: the chart must be missing at 770x580 just as it
        // must be present at the larger sizes.
        EXPECT_EQ(f.byName("Son 1 saat gecikme (ms)") != nullptr, c.chart) << at;
        EXPECT_GE(f.outageRows().size(), c.rowsAtLeast) << at;
        for (const Element* row : f.outageRows()) EXPECT_LE(row->rect.y + row->rect.h, bottom) << at;
        // Every target lies on the page, clear of the banner.
        for (const Element& e : f.ui.elements.items())
            if (e.command && e.role != Role::pageTab) {
                EXPECT_LE(e.rect.y + e.rect.h, bottom) << at << " " << e.name;
                EXPECT_LE(e.rect.x + e.rect.w, page.x + page.w) << at << " " << e.name;
            }
    }
}

TEST(QualityPage, ReadersGetTheStateTheFiguresAndEachOutageWhole) {
    QualityFrame f;
    f.paint(1230, 805);
    // The same fixture data the frame is expected to show, used to work out the timeline's
    // summary.
    const quality::QualityView v = fixture::qualityView();
    const Element* state = f.byName("Bağlantı iyi");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->description, "Modem: 192.168.1.1    İnternet: 1.1.1.1");
    const Element* delay = f.byName("Gecikme");
    ASSERT_NE(delay, nullptr);
    // Expected texts come from the shared text functions where they exist, so this test is about
    // which figure lands in which element, not about number formats.
    EXPECT_EQ(delay->value, quality::rttText(23.4));
    EXPECT_EQ(delay->description, "Modem " + quality::rttText(2.1));
    ASSERT_NE(f.byName("Kayıp"), nullptr);
    EXPECT_EQ(f.byName("Kayıp")->value, "%3.3");
    ASSERT_NE(f.byName("Erişilebilirlik"), nullptr);
    EXPECT_EQ(f.byName("Erişilebilirlik")->value,
              "Bugün " + quality::availabilityText(0.9895) + " · Bu ay " + quality::availabilityText(0.9987));
    const Element* day = f.byName("Son 24 saat");
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->role, Role::chart);
    EXPECT_EQ(day->value, timelineSummary(v.timeline));
    const std::vector<const Element*> rows = f.outageRows();
    // Stops the test before rows[2] is read from a shorter list.
    ASSERT_GE(rows.size(), 3u);
    // Newest first, across midnight on the third row.
    EXPECT_EQ(rows[0]->name, "Kesinti 05.03.2025 14:02:31 – 05.03.2025 14:03:05");
    // From 14:02:31 to 14:03:05 is 34 seconds. The third row crosses midnight: 20 seconds before
    // it and 114 after make 134.
    EXPECT_EQ(rows[0]->value, quality::durationText(34) + ", İnternet");
    EXPECT_EQ(rows[2]->name, "Kesinti 04.03.2025 23:59:40 – 05.03.2025 00:01:54");
    EXPECT_EQ(rows[2]->value, quality::durationText(134) + ", İnternet");
}

TEST(QualityPage, OffOrNotYetStartedSaysSoWithoutFigures) {
    for (const bool enabled : {true, false}) {
        QualityFrame f;
        // Without a monitor the page has no measurements to show, so the setting alone decides
        // between the two sentences. Both must be set up before paint.
        f.ui.qualityMonitor.reset();
        f.app->cfg.QualityEnabled = enabled;
        f.paint(770, 580);
        const std::string sentence = enabled ? "Ölçülüyor…" : "İzleme kapalı";
        // Ties the literal sentence to the shared text function, so a change of wording on one
        // side fails here.
        EXPECT_EQ(sentence, quality::stateSentence(enabled ? quality::QualityState::measuring : quality::QualityState::off));
        EXPECT_NE(f.byName(sentence), nullptr) << enabled;
        EXPECT_NE(f.byName("Kesintiler (0)"), nullptr);
        EXPECT_NE(f.byName("Kayıtlı kesinti yok."), nullptr);
        // Copying an empty list and saving a report stay possible.
        EXPECT_EQ(f.pageTargets(),
                  (std::vector<std::string>{"quality:copy", "quality:period:month", "quality:period:30days",
                                            "quality:report"}));
    }
}

// A day of 1440 minutes in 96 columns gives 15 each, so column 0 covers minutes 0 to 14 and minute
// 720 falls in column 48. The outage at minute 14 outranks both the good minutes and the
// unmeasured minute 0 beside it, leaving 94 good columns.
TEST(QualityTimeline, EachColumnShowsTheWorstOfItsMinutes) {
    std::array<MinuteState, quality::kTimelineMinutes> minutes{};
    minutes.fill(MinuteState::good);
    minutes[0] = MinuteState::none;
    minutes[14] = MinuteState::outage;   // one red minute in the second of 96 columns
    minutes[720] = MinuteState::degraded;
    const std::vector<MinuteState> narrow = timelineColumns(minutes, 96);  // 15 minutes each
    ASSERT_EQ(narrow.size(), 96u);
    EXPECT_EQ(narrow[0], MinuteState::outage);
    EXPECT_EQ(narrow[1], MinuteState::good);
    EXPECT_EQ(narrow[48], MinuteState::degraded);
    EXPECT_EQ(std::count(narrow.begin(), narrow.end(), MinuteState::good), 94);
    // Wider than a day's minutes: every column shows a minute, so nothing
    // measured is left grey and the red minute is a column or two.
    const std::vector<MinuteState> wide = timelineColumns(minutes, 2000);
    EXPECT_LE(std::count(wide.begin(), wide.end(), MinuteState::none), 2);
    const auto red = std::count(wide.begin(), wide.end(), MinuteState::outage);
    EXPECT_GE(red, 1);
    EXPECT_LE(red, 2);
    // 14 * 2000 / 1440 is 19 in whole numbers, the first column that touches minute 14.
    EXPECT_EQ(wide[14 * 2000 / 1440], MinuteState::outage);
    EXPECT_TRUE(timelineColumns(minutes, 0).empty());
}

// Six points in three columns make pairs. 10 and 20 average to 15, two lost probes leave the
// column empty, and 5 beside a lost probe stays 5, because a loss is left out of the mean instead
// of counting as zero.
TEST(RttChart, ColumnsAverageTheirRoundTripsAndLostProbesLeaveGaps) {
    const std::vector<std::optional<double>> points = {10, 20, std::nullopt, std::nullopt, 5, std::nullopt};
    const std::vector<std::optional<double>> columns = columnMeans(points, 3);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0], 15.0);
    EXPECT_EQ(columns[1], std::nullopt);
    EXPECT_EQ(columns[2], 5.0);
    // With no points at all the columns still exist, all of them empty.
    EXPECT_EQ(columnMeans({}, 4), std::vector<std::optional<double>>(4));
}

}  // namespace
}  // namespace vuko
