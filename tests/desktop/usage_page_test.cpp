// The data-usage page: what it computes from the stored days and where it
// draws it.
#include <gtest/gtest.h>

#include <algorithm>

#include "desktop/frame.hpp"
#include "desktop/palette.hpp"
#include "desktop/text_format.hpp"
#include "desktop/usage_view.hpp"
#include "tests/desktop/frame_harness.hpp"

namespace vuko {
namespace {

// 64-bit on purpose: a product such as 56000 * MiB is about 58.7 billion and would not fit in 32
// bits.
constexpr uint64_t MiB = 1024 * 1024;

// The cases sit on either side of a unit change. Plain bytes carry no decimal, and the unit is
// chosen with rounding in mind, so 1024 MiB less one byte moves up to GB. The largest 64-bit value
// is a hair under 16 times 2^60 and must come out as 16.0 EB without wrapping.
TEST(ByteSizeText, StepsOf1024WithOneDecimal) {
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {312 * MiB, "312.0 MB"},
        {1024 * MiB - 1, "1.0 GB"},  // would round to "1024.0 MB"
        {uint64_t(1.5 * 1024 * MiB), "1.5 GB"},
        {~0ULL, "16.0 EB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(byteSizeText(bytes), text) << bytes;
}

TEST(UsageView, TodayMonthThirtyDaysAndTwelveMonths) {
    // The date comes from the fixture's sample and not from the system clock, which is what keeps
    // the labels below fixed.
    const UsageView v = usageView(fixture::usageDays(), fixture::liveSample().At, "");
    EXPECT_EQ(v.today.received, 150 * MiB);
    EXPECT_EQ(v.today.sent, 15 * MiB);
    EXPECT_EQ(v.month.received, 1750 * MiB);  // 1 to 5 March
    EXPECT_EQ(v.month.sent, 175 * MiB);

    // Days run oldest first, so today is at the back. 4 to 28 February gives 25 days and 1 to 5
    // March five more, 30 in total.
    EXPECT_EQ(v.days.back().label, "05.03");
    EXPECT_EQ(v.days.front().label, "04.02");
    // The first day is also the yardstick of the bar chart test below, where 3355 MiB fills the
    // full plot height.
    EXPECT_EQ(v.days.front().bytes.total(), 3355 * MiB);

    // Months run the other way from days: index 0 is the current month and index 11 the oldest.
    EXPECT_EQ(v.months[0].label, "Mart 2025");
    EXPECT_EQ(v.months[1].label, "Şubat 2025");
    // 56000 / 1024 = 54.69, which the month table test looks for as "54.7 GB".
    EXPECT_EQ(v.months[1].bytes.received, 56000 * MiB);
    EXPECT_EQ(v.months[2].label, "Ocak 2025");
    EXPECT_EQ(v.months[3].label, "Aralık 2024");
    // Twelve months back is April 2024; March 2024 is not in the table.
    EXPECT_EQ(v.months[11].label, "Nisan 2024");
    EXPECT_EQ(v.months[11].bytes.total(), 4 * MiB);
}

TEST(UsageView, OneAdapterAndNoData) {
    const UsageView wifi = usageView(fixture::usageDays(), fixture::liveSample().At, "Wi-Fi");
    EXPECT_EQ(wifi.adapter, "Wi-Fi");
    EXPECT_EQ(wifi.today.total(), 55 * MiB);
    EXPECT_EQ(wifi.month.received, 250 * MiB);
    // The 4 MiB of April 2024 seen in the test above do not belong to Wi-Fi, so the filter has to
    // reach the oldest month too.
    EXPECT_EQ(wifi.months[11].bytes.total(), 0u);

    // With no stored days the view keeps its 30 day entries, filled with zeros, so code that draws
    // by index needs no special case.
    const UsageView none = usageView(TrafficUsage{}, fixture::liveSample().At, "");
    EXPECT_EQ(none.today.total(), 0u);
    EXPECT_EQ(none.days.size(), 30u);
    EXPECT_TRUE(std::all_of(none.months.begin(), none.months.end(),
                            [](const UsagePeriod& m) { return m.bytes.total() == 0; }));
}

struct UsageFrame : Frame {
    UsageFrame() : Frame(tabIndex(Tab::usage)) {}

    // Picks the chart's bars out of the recorded boxes by colour. The x limit of 238 is the left
    // edge of the page's cards and leaves out boxes further left. The bars stay in paint order,
    // which the chart test relies on when it pairs received[i] with sent[i].
    std::vector<drawCall> bars(ColorRef colour) const {
        std::vector<drawCall> out;
        for (const drawCall& c : p.of(drawKind::box))
            if (c.colour == colour && c.x >= 238) out.push_back(c);
        return out;
    }
};

TEST(UsagePage, CardsShowTodayThisMonthAndTheQuota) {
    UsageFrame f;
    f.paint(1230, 805);
    EXPECT_TRUE(f.p.hasText("Veri kullanımı"));
    const auto cards = f.metricCards();
    ASSERT_EQ(cards.size(), 3u);
    // Cards are 14 pixels apart: 238 + 234 + 14 = 486 and 486 + 234 + 14 = 734. The third ends at
    // 734 + 468 = 1202, 28 short of the window's width.
    EXPECT_EQ(rectOf(cards[0]), (rect{238, 159, 234, 107}));
    EXPECT_EQ(rectOf(cards[1]), (rect{486, 159, 234, 107}));
    EXPECT_EQ(rectOf(cards[2]), (rect{734, 159, 468, 107}));  // the quota, to the page's right edge
    // The large figure is the sum of both directions: 150 + 15 = 165 MB today, and 1750 + 175 =
    // 1925 MiB, or 1.88 GB, shown as 1.9 for the month.
    for (const char* figure : {"165.0 MB", "↓ 150.0 MB", "↑ 15.0 MB", "1.9 GB", "↓ 1.7 GB", "↑ 175.0 MB"})
        EXPECT_TRUE(f.p.hasText(figure)) << figure;
    EXPECT_EQ(f.p.texts("↓ 150.0 MB").at(0).colour, normalPalette().accent);
    EXPECT_EQ(f.p.texts("↑ 15.0 MB").at(0).colour, normalPalette().orange);
    EXPECT_EQ(f.pageTargets(), (std::vector<std::string>{"quota:open"}));
}

TEST(UsagePage, ThirtyStackedBarsScaledToTheLargestDay) {
    UsageFrame f;
    f.paint(1230, 805);
    const auto received = f.bars(normalPalette().accent);
    const auto sent = f.bars(normalPalette().orange);
    ASSERT_EQ(received.size(), 30u);
    ASSERT_EQ(sent.size(), 30u);
    // Plot from y = 356 to the base line at 671: 315 px for 3355 MiB.
    for (size_t i = 0; i < 30; ++i) {
        // The y axis points down, so y + h is a bar's lower edge.
        EXPECT_EQ(received[i].y + received[i].h, 671) << i;  // on the base line
        EXPECT_EQ(sent[i].y + sent[i].h, received[i].y) << i;  // stacked on top
        if (i > 0) {
            EXPECT_GT(received[i].x, received[i - 1].x);
        }
    }
    // The largest day must use the whole plot, 671 - 356 = 315 pixels, shared by its two parts.
    EXPECT_EQ(sent[0].h + received[0].h, 315);
    // 165 * 315 / 3355 = 15.49, so the two parts together come to 15 pixels.
    EXPECT_EQ(sent[29].h + received[29].h, 15);  // today: 165 of 3355 MiB
    EXPECT_LT(received.back().x + received.back().w, 238 + 597);

    std::vector<std::string> labels;
    // Font size 10 is what tells the date labels from the page's other texts here; another text of
    // that size would break the comparison.
    for (const drawCall& c : f.p.of(drawKind::text))
        if (c.size == 10) labels.push_back(c.text);
    // One label for every fifth bar, counted so that today gets one: indexes 4, 9, 14, 19, 24 and
    // 29.
    EXPECT_EQ(labels, (std::vector<std::string>{"08.02", "13.02", "18.02", "23.02", "28.02", "05.03"}));
}

TEST(UsagePage, TwelveMonthRowsNewestFirst) {
    // One width on each side of the switch between the wide and the narrow table.
    for (const int32_t W : {1230, 770}) {
        UsageFrame f;
        f.paint(W, 805);
        const auto first = f.p.texts("Mart 2025");
        const auto last = f.p.texts("Nisan 2024");
        ASSERT_EQ(first.size(), 1u) << W;
        ASSERT_EQ(last.size(), 1u) << W;
        EXPECT_LT(first[0].y, last[0].y);
        // March 2024 would be a thirteenth row, and its name differs from the first row's only in
        // the year.
        EXPECT_FALSE(f.p.hasText("Mart 2024"));
        // The narrow table keeps the total; the wide one both directions too.
        EXPECT_TRUE(f.p.hasText("60.2 GB")) << W;
        EXPECT_EQ(f.p.hasText("↓ 54.7 GB"), W == 1230) << W;
    }
}

TEST(UsagePage, TheSelectedAdapterFiltersThePage) {
    UsageFrame f;
    f.ui.selectedAdapter = "Wi-Fi";
    f.paint(1230, 805);
    EXPECT_TRUE(f.p.hasText("55.0 MB"));
    EXPECT_FALSE(f.p.hasText("165.0 MB"));
    EXPECT_FALSE(f.p.textsStarting("Wi-Fi").empty());
    // Choosing an adapter adds a second target, whose name has nothing after the colon.
    EXPECT_EQ(f.pageTargets(), (std::vector<std::string>{"quota:open", "adapter:"}));
}

// The comparisons are strict, so rectangles that merely share an edge do not count as overlapping.
bool intersects(const drawCall& a, const drawCall& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(UsagePage, NoTextOverlapsAnotherFromTheMinimumSizeUp) {
    for (const auto& [W, H] : {std::pair{770, 580}, std::pair{1230, 805}, std::pair{1920, 1080}}) {
        for (const char* adapter : {"", "Wi-Fi"}) {
            UsageFrame f;
            f.ui.selectedAdapter = adapter;
            f.paint(W, H);
            std::vector<drawCall> texts;  // the page's
            // Keeps what lies right of x = 238 and below y = 98, so that texts outside the page
            // area are not compared.
            for (const drawCall& c : f.p.of(drawKind::text))
                if (c.x >= 238 && c.y >= 98) texts.push_back(c);
            for (size_t i = 0; i < texts.size(); ++i) {
                EXPECT_LE(texts[i].x + texts[i].w, W) << texts[i].text;
                EXPECT_LE(texts[i].y + texts[i].h, H) << texts[i].text;
                // Starting at i + 1 tests each pair once and never a text against itself.
                for (size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(intersects(texts[i], texts[j]))
                        << W << "x" << H << ": '" << texts[i].text << "' and '" << texts[j].text << "'";
            }
        }
    }
}

TEST(UsagePage, OnShortWindowsTheLastTabTakesTheFootersPlace) {
    // The ninth row at the 59-pixel pitch from 730 pixels up, closed up
    // evenly (48 pixels) at 580.
    for (const auto& [H, top] : {std::pair{580, 528}, {729, 616}, {730, 616}, {805, 616}}) {
        UsageFrame f;
        f.paint(1230, H);
        const drawCall tab = f.p.texts("İnternet Kalitesi").at(0);
        EXPECT_EQ(rectOf(tab), (rect{60, top, 130, 44})) << H;
        const bool footer = f.p.hasText("Sürüm 3.3.0");
        // 729 and 730 share the same tab position, so this pair pins the exact height at which the
        // footer appears.
        EXPECT_EQ(footer, H >= 730) << H;
        if (footer) {
            EXPECT_GE(f.p.texts("Rurozi ve Ağ Zirazu").at(0).y, tab.y + tab.h) << H;
        }
    }
}

}  // namespace
}  // namespace vuko
