// The overview's and the traffic page's content beyond the layout tables.
#include <gtest/gtest.h>

#include <algorithm>

#include "desktop/live_pages.hpp"
#include "desktop/palette.hpp"
#include "tests/desktop/frame_harness.hpp"

namespace vuko {
namespace {

// Counts the 3-wide strokes of every chart in the frame together, so a caller can't tell from the
// number which chart drew them.
size_t seriesSegments(const Frame& f) {
    const auto lines = f.p.of(drawKind::line);
    return size_t(std::count_if(lines.begin(), lines.end(),
                                [](const drawCall& c) { return c.width == 3; }));
}

// Colour and corner must both match: a round with only one of them doesn't count as the marked
// adapter row.
bool anyHighlightedRow(const Frame& f) {
    const auto rounds = f.p.of(drawKind::round);
    return std::any_of(rounds.begin(), rounds.end(), [](const drawCall& c) {
        return c.colour == normalPalette().highlight && c.corner == 8;
    });
}

// Each case paints a fresh frame with another selection. A name missing from the live sample falls
// back to the totals in cards and bottom line, while the charts follow what the history holds for
// that name.
TEST(TrafficPage, SelectionNarrowsCardsChartsAndBottomLine) {
    struct Case {
        std::string selected;
        std::string down, up, bottom;
        size_t segments;  // Mbps and packet chart together
        bool highlighted;
    };
    const Case cases[] = {
        {"", "50.79 Mbps", "5.64 Mbps",
         "Tüm adaptörler  ·  Alınan: 4401  |  Gönderilen: 1589 paket/sn", 2 * 74, false},
        {"Wi-Fi", "12.06 Mbps", "1.35 Mbps", "Wi-Fi  ·  Alınan: 980  |  Gönderilen: 402 paket/sn",
         2 * 74, true},
        // Gone from the live sample but present in the history: totals in
        // the cards, its own points in the charts.
        {"vEthernet (WSL)", "50.48 Mbps", "5.52 Mbps",
         "vEthernet (WSL)  ·  Alınan: 4401  |  Gönderilen: 1589 paket/sn", 2 * 74, false},
        // In no history point: both charts wait.
        {"Bluetooth", "50.79 Mbps", "5.64 Mbps",
         "Bluetooth  ·  Alınan: 4401  |  Gönderilen: 1589 paket/sn", 0, false},
    };
    for (const Case& c : cases) {
        Frame f(1);
        f.ui.selectedAdapter = c.selected;
        // Has to run before paint and relies on this adapter being the last in the live list. Its
        // share leaves the totals, 50.79 to 50.48 down and 5.64 to 5.52 up, while the packet
        // figures stay the same. The history keeps its points, so the charts still draw.
        if (c.selected == "vEthernet (WSL)") f.app->live.Adapters.pop_back();
        f.paint(1230, 805);
        EXPECT_TRUE(f.p.hasText(c.down)) << c.selected;
        EXPECT_TRUE(f.p.hasText(c.up)) << c.selected;
        const drawCall bottom = f.p.texts(c.bottom).at(0);
        // W − 425 wide: it ends 10 px before "Tüm adaptörler" (W − 177).
        EXPECT_EQ(rectOf(bottom), (rect{238, 765, 805, 25}));
        EXPECT_TRUE(bottom.whole);
        EXPECT_EQ(seriesSegments(f), c.segments) << c.selected;
        // One waiting text per chart, hence two when no segment is drawn.
        EXPECT_EQ(f.p.texts("Canlı ağ ölçümleri toplanıyor…").size(), c.segments ? 0u : 2u);
        EXPECT_EQ(anyHighlightedRow(f), c.highlighted) << c.selected;
        // The target for all adapters must be the last one registered. Nothing follows the colon
        // in its name, matching the empty selection of the first case.
        const uiTarget all = targetsOf(f.ui).back();
        EXPECT_EQ(all.name, "adapter:");
        EXPECT_EQ((rect{all.x, all.y, all.w, all.h}), (rect{1053, 763, 147, 28}));
    }
}

// 624 is the lowest height with a packet chart. From there to 805 the window gains 181 px: the
// chart moves down 90 and grows by 90, half of the gain each, rounded down.
TEST(TrafficPage, PacketChartNeedsCountersAndHeight) {
    struct Case {
        int32_t H;
        bool packets;
        std::optional<rect> chart;
    };
    const Case cases[] = {
        {623, true, std::nullopt},
        {624, true, rect{238, 444, 964, 126}},
        {805, true, rect{238, 534, 964, 216}},
        {805, false, std::nullopt},
    };
    for (const Case& c : cases) {
        Frame f(1);
        // Only ever clears the flag, so adapters without counters stay that way. The history is
        // untouched: the live sample alone makes the chart disappear.
        for (Adapter& a : f.app->live.Adapters) a.HasPackets = a.HasPackets && c.packets;
        f.paint(1230, c.H);
        const auto packetTitle = f.p.texts("Paket hareketleri (paket/sn)");
        EXPECT_EQ(packetTitle.size(), c.chart ? 1u : 0u) << c.H;
        if (!c.chart) continue;
        // Index 2 depends on paint order: the packet chart's panel is the third in this list.
        EXPECT_EQ(rectOf(f.rounds(18).at(2)), *c.chart);
        const std::vector<drawCall> scales = f.p.textsStarting("Ölçek 0–");
        // back() on an empty vector is undefined, so the test stops here if no scale was painted.
        ASSERT_FALSE(scales.empty());
        EXPECT_TRUE(scales.back().text.ends_with(" paket/sn"));
    }
}

// A missing count is not a zero: the whole card goes, caption and note included, leaving two.
TEST(TrafficPage, WithoutTcpCountTheThirdPlaceStaysEmpty) {
    for (const std::optional<int64_t> tcp : {std::optional<int64_t>(87), std::optional<int64_t>()}) {
        Frame f(1);
        f.app->live.TCPCount = tcp;
        f.paint(1230, 805);
        EXPECT_EQ(f.metricCards().size(), tcp ? 3u : 2u);
        EXPECT_EQ(f.p.hasText("TCP bağlantısı"), tcp.has_value());
        EXPECT_EQ(f.p.hasText("Açık (kurulmuş)"), tcp.has_value());
    }
}

TEST(LivePages, TheTcpFigureHasOneCaptionAndNoteOnBothPages) {
    for (const int64_t tab : {0, 1}) {
        Frame f(tab);
        f.paint(1230, 805);
        EXPECT_TRUE(f.p.hasText("TCP bağlantısı")) << tab;
        EXPECT_TRUE(f.p.hasText("Açık (kurulmuş)")) << tab;
        EXPECT_TRUE(f.p.hasText("87")) << tab;
    }
}

TEST(OverviewPage, WithoutTcpCountTheMemoryLoadIsWrittenAsEveryPercentage) {
    Frame f(0);
    f.app->live.TCPCount.reset();
    // The second decimal shows that the figure is rounded to one: 59.94 becomes 59.9.
    f.app->live.RAM = 59.94;
    f.paint(1230, 805);
    EXPECT_TRUE(f.p.hasText("%59.9"));
    EXPECT_FALSE(f.p.hasText("59.9%"));
}

TEST(OverviewPage, SelectionChangesNothingVisible) {
    Frame plain(0), selected(0);
    selected.ui.selectedAdapter = "Wi-Fi";
    plain.paint(1230, 805);
    selected.paint(1230, 805);
    // The loop indexes both lists by the first one's length, so unequal lengths must end the test
    // here.
    ASSERT_EQ(plain.p.calls.size(), selected.p.calls.size());
    for (size_t i = 0; i < plain.p.calls.size(); ++i) {
        EXPECT_EQ(rectOf(plain.p.calls[i]), rectOf(selected.p.calls[i]));
        EXPECT_EQ(plain.p.calls[i].text, selected.p.calls[i].text);
        EXPECT_EQ(plain.p.calls[i].colour, selected.p.calls[i].colour);
    }
    EXPECT_TRUE(plain.p.hasText("Turkuaz: indirme  ·  Turuncu: yükleme  ·  Ölçüm aralığı 4 saniye"));
}

TEST(AdapterPoints, KeepsOrderAndSkipsPointsWithoutTheAdapter) {
    std::vector<trafficPoint> history(4);
    for (size_t i = 0; i < history.size(); ++i) {
        // Total, eth and wlan values lie in separate ranges, so a point taken from the wrong
        // source shows in its number.
        history[i].down = double(i);
        // Point 1 gets no eth entry, which leaves 10, 12 and 13 for eth.
        if (i != 1) history[i].perAdapter["eth"].down = 10.0 + double(i);
        history[i].perAdapter["wlan"].down = 20.0 + double(i);
    }
    const auto eth = adapterPoints(history, "eth");
    ASSERT_EQ(eth.size(), 3u);
    EXPECT_EQ(eth[0].down, 10);
    EXPECT_EQ(eth[1].down, 12);
    EXPECT_EQ(eth[2].down, 13);
    EXPECT_EQ(adapterPoints(history, "wlan").size(), 4u);
    // Adapter names are matched case-sensitively.
    EXPECT_TRUE(adapterPoints(history, "Eth").empty());
    EXPECT_TRUE(adapterPoints({}, "eth").empty());
}

}  // namespace
}  // namespace vuko
