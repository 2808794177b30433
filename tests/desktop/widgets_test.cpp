// Geometry of the dashboard widgets, checked through the recording painter.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "desktop/palette.hpp"
#include "desktop/widgets.hpp"
#include "tests/desktop/recording_painter.hpp"
#include "tests/desktop/targets.hpp"

namespace vuko {
namespace {

// The packet values default to zero because just the packet mode test needs them; the other charts
// are drawn from down and up.
trafficPoint point(double down, double up, double rx = 0, double tx = 0) {
    trafficPoint p;
    p.down = down;
    p.up = up;
    p.rx = rx;
    p.tx = tx;
    return p;
}

Adapter named(std::string name, double down, double up) {
    Adapter a;
    a.Name = std::move(name);
    a.DownMbps = down;
    a.UpMbps = up;
    return a;
}

// Stroke width tells the chart's lines apart: 3 for download, 2 for upload, 1 for the grid. The
// legend's dashed upload swatch also has width 2, so callers that need the exact upload line have
// to drop it by its row.
std::vector<drawCall> seriesLines(const recordingPainter& p, int32_t width) {
    std::vector<drawCall> out;
    for (const drawCall& c : p.of(drawKind::line))
        if (c.width == width) out.push_back(c);
    return out;
}

TEST(DetailLine, LabelTakesAThirdAndTheValueTwoThirdsOfTheWholeWidth) {
    struct Case {
        // q is the expected label width, w / 3 rounded down. The value's width is 2 * w / 3,
        // rounded down, less 8: for 461 that is 307 - 8 = 299, for 920 it is 613 - 8 = 605.
        int32_t w, q, valueWidth;
    };
    // A width of 3 gives 2 - 8 = -6, which pins that the value's width is passed on without being
    // clamped at zero.
    for (const Case c : {Case{461, 153, 299}, Case{920, 306, 605}, Case{3, 1, -6}}) {
        recordingPainter p;
        DesktopState ui;
        detailLine(p, ui, 259, 181, c.w, "İşletim Rurozii", "Windows 11 Pro");
        // The order of the three calls matters, as the label, value and divider are picked by
        // index below.
        ASSERT_EQ(p.calls.size(), 3u) << c.w;
        const drawCall label = p.calls[0], value = p.calls[1], divider = p.calls[2];
        EXPECT_EQ(label.text, "İşletim Rurozii");
        EXPECT_EQ((std::array{label.x, label.y, label.w, label.h}),
                  (std::array{259, 181, c.q, 29}));
        EXPECT_FALSE(label.bold);
        EXPECT_EQ(label.colour, normalPalette().muted);
        EXPECT_EQ((std::array{value.x, value.w}), (std::array{259 + c.q, c.valueWidth}));
        EXPECT_TRUE(value.bold);
        // The divider lies 32 pixels below the line's top, 181 + 32 = 213, and spans the whole
        // width, not just the value's part.
        EXPECT_EQ((std::array{divider.x, divider.y, divider.x2(), divider.y2(), divider.width}),
                  (std::array{259, 213, 259 + c.w, 213, 1}));
        EXPECT_EQ(divider.colour, normalPalette().line);
    }
}

TEST(DetailLine, PaintsNothingForPlaceholderValues) {
    // The label is fine in each case; the value alone suppresses the label and the divider as
    // well.
    for (const char* value : {"", "   ", "Bilinmiyor", "null", "—", "-"}) {
        recordingPainter p;
        DesktopState ui;
        detailLine(p, ui, 259, 181, 461, "GPU", value);
        EXPECT_TRUE(p.calls.empty()) << value;
    }
}

TEST(MiniMetric, KeepsItsHeightWithoutNote) {
    // The second value adds a note. The card's rectangle has to be the same with and without it,
    // so that cards in a row line up.
    for (const char* sub : {"", "Tüm adaptörler"}) {
        recordingPainter p;
        DesktopState ui;
        miniMetric(p, ui, 238, 159, 243, "İndirme", "38.42 Mbps", normalPalette().accent, sub);
        const auto rounds = p.of(drawKind::round);
        ASSERT_EQ(rounds.size(), 2u);
        EXPECT_EQ((std::array{rounds[0].x, rounds[0].y, rounds[0].w, rounds[0].h, rounds[0].corner}),
                  (std::array{238, 159, 243, 107, 16}));
        // The coloured strip starts 17 pixels in and 19 down from the card's corner; the value
        // below starts at the same x.
        EXPECT_EQ((std::array{rounds[1].x, rounds[1].y, rounds[1].w, rounds[1].h}),
                  (std::array{255, 178, 5, 21}));
        EXPECT_EQ(rounds[1].colour, normalPalette().accent);
        // The title and the value are there in both cases, and the note is the third text.
        EXPECT_EQ(p.of(drawKind::text).size(), sub[0] ? 3u : 2u);
        const drawCall value = p.texts("38.42 Mbps").at(0);
        EXPECT_EQ((std::array{value.x, value.y, value.w, value.h}), (std::array{255, 200, 211, 37}));
        EXPECT_EQ(value.size, 26);
    }
}

TEST(Chart, TooSmallPaintsNothing) {
    // Each case falls short in one dimension while the other is ample, so either one alone has to
    // stop the painting.
    for (auto [w, h] : {std::pair{129, 300}, std::pair{300, 99}}) {
        recordingPainter p;
        DesktopState ui;
        chart(p, ui, 238, 286, w, h, {point(1, 2), point(3, 4)}, "x");
        EXPECT_TRUE(p.calls.empty());
    }
}

TEST(Chart, FewerThanTwoPointsShowsGridAndWaitingTextOnly) {
    // A line needs two points. A single measurement is treated like none, although its value of 5
    // could have set a scale.
    for (size_t n : {0u, 1u}) {
        recordingPainter p;
        DesktopState ui;
        chart(p, ui, 238, 286, 337, 195, std::vector<trafficPoint>(n, point(5, 1)), "Canlı");
        const auto grid = p.of(drawKind::line);
        ASSERT_EQ(grid.size(), 5u);
        // Grid rows at y + 52 + ((h − 81)·k) / 4: 114·k / 4 = 0, 28, 57, 85, 114.
        const int32_t expected[] = {338, 366, 395, 423, 452};
        for (size_t k = 0; k < 5; ++k) {
            EXPECT_EQ(grid[k].y, expected[k]);
            EXPECT_EQ(grid[k].x, 262);
            // The grid runs from x + 24 to x + w - 21, here 262 to 554, the same span that the
            // points cover in the tests below.
            EXPECT_EQ(grid[k].x2(), 238 + 337 - 21);
        }
        const drawCall waiting = p.texts("Canlı ağ ölçümleri toplanıyor…").at(0);
        // 57 is half the grid's height of 114, which puts the 35-pixel text box, 380 to 415,
        // across the middle grid row at 395.
        EXPECT_EQ((std::array{waiting.x, waiting.y, waiting.w, waiting.h}),
                  (std::array{272, 286 + 57 + 37, 272, 35}));
        // Scale and time texts would make no sense without a line, so they have to be missing too.
        EXPECT_TRUE(p.textsStarting("Ölçek").empty());
        EXPECT_TRUE(p.texts("4 sn").empty());
    }
}

TEST(Chart, AllZeroSeriesLieOnTheBaselineWithScaleOnePointOne) {
    recordingPainter p;
    DesktopState ui;
    chart(p, ui, 238, 286, 337, 195, std::vector<trafficPoint>(4, point(0, 0)), "Trafik");
    // Heights are found by dividing by the scale, so a peak of zero still needs a scale above
    // zero.
    EXPECT_TRUE(p.hasText("Ölçek 0–1.1 Mbps"));
    const int32_t legendRow = 286 + 195 - 21;  // the dashed swatch beside "Yükleme"
    for (const drawCall& c : p.of(drawKind::line)) {
        // Skips the grid, whose lines have width 1, and the legend; what remains are the two
        // series.
        if (c.width == 1 || c.y == legendRow) continue;
        EXPECT_EQ(c.y, 286 + 195 - 29);
        EXPECT_EQ(c.y2(), 286 + 195 - 29);
    }
    // Four points make three segments, and the download line is drawn as one solid piece per
    // segment.
    EXPECT_EQ(seriesLines(p, 3).size(), 3u);
    // The upload line is dashed: more pieces than segments, with gaps.
    EXPECT_GT(seriesLines(p, 2).size(), 4u);
}

TEST(Chart, PointsSpanTheGridAndScaleFromThePeak) {
    // Peak 10 → scale 11.5; ph = 114; py(v) = 452 − trunc(v / 11.5 · 114).
    recordingPainter p;
    DesktopState ui;
    chart(p, ui, 238, 286, 337, 195, {point(0, 2), point(10, 5), point(4, 0)}, "Trafik");
    EXPECT_TRUE(p.hasText("Ölçek 0–11.5 Mbps"));
    const auto down = seriesLines(p, 3);
    std::vector<drawCall> up;
    for (const drawCall& c : seriesLines(p, 2))
        if (c.y != 286 + 195 - 21) up.push_back(c);  // not the legend's swatch
    ASSERT_EQ(down.size(), 2u);
    ASSERT_GT(up.size(), 4u);
    // x = 262 + (292·i) / 2: 262, 408, 554 = x + w − 21.
    EXPECT_EQ((std::array{down[0].x, down[0].y, down[0].x2(), down[0].y2()}),
              (std::array{262, 452, 408, 452 - 99}));
    // The second segment starts exactly where the first ended, at 408, 353, so the line has no
    // break.
    EXPECT_EQ((std::array{down[1].x, down[1].y, down[1].x2(), down[1].y2()}),
              (std::array{408, 353, 554, 452 - 39}));
    // Dashes along the same polyline: from its first point, never past its
    // last, each piece starting after the one before ended.
    EXPECT_EQ((std::array{up.front().x, up.front().y}), (std::array{262, 452 - 19}));
    int32_t drawn = 0;
    for (size_t i = 0; i < up.size(); ++i) {
        EXPECT_LE(up[i].x2(), 554);
        if (i > 0) EXPECT_GE(up[i].x, up[i - 1].x2());
        // Adds up the horizontal length of the dashes, so that the total can be compared with the
        // full 292 pixels; a solid line would reach it.
        drawn += up[i].x2() - up[i].x;
        // Between x 262 and 408 the line climbs from 433 to 403.
        if (up[i].x2() <= 408) EXPECT_NEAR(up[i].y, 433 - (up[i].x - 262) * 30.0 / 146, 1.0) << i;
    }
    EXPECT_LT(drawn, 554 - 262);
    EXPECT_EQ(down[0].colour, normalPalette().accent);
    EXPECT_EQ(up[0].colour, normalPalette().orange);
    // Each segment draws the first series, then the second.
    const auto& calls = p.calls;
    const auto firstSeries = std::find_if(calls.begin(), calls.end(),
                                          [](const drawCall& c) { return c.width == 3; });
    // The two series are interleaved: the very next call after the first solid line is a dash of
    // the upload line.
    EXPECT_EQ((firstSeries + 1)->width, 2);
}

TEST(Chart, PacketModeOnlyByItsExactTitle) {
    // The packet counts and the Mbps values peak at different numbers, so the scale text shows
    // which pair was read: 200 * 1.15 = 230.0 against 2 * 1.15 = 2.3.
    const std::vector<trafficPoint> points{point(1, 1, 100, 40), point(2, 1, 200, 80)};
    struct Case {
        std::string title;
        std::string scale;
    };
    for (const Case& c : {Case{"Paket hareketleri (paket/sn)", "Ölçek 0–230.0 paket/sn"},
                          Case{"Paket hareketleri (paket/sn) ", "Ölçek 0–2.3 Mbps"},
                          Case{"Canlı ağ trafiği (Mbps)", "Ölçek 0–2.3 Mbps"}}) {
        recordingPainter p;
        DesktopState ui;
        chart(p, ui, 238, 532, 1014, 214, points, c.title);
        EXPECT_TRUE(p.hasText(c.scale)) << c.title;
        EXPECT_TRUE(p.hasText("İndirme / Alınan"));
        EXPECT_TRUE(p.hasText("Yükleme / Gönderilen"));
    }
}

TEST(Chart, PointHeightsTruncateTowardZero) {
    recordingPainter p;
    DesktopState ui;
    // With h = 181 the plot is 181 - 81 = 100 high and its base line is at 181 - 29 = 152.
    // Rounding to nearest would give 87, so the value tells the two apart.
    chart(p, ui, 0, 0, 200, 181, {point(1, 0), point(1, 0)}, "t");
    // Scale 1.15; v ÷ s · ph = 1 ÷ 1.15 · 100 = 86.96 → 86 above the baseline.
    EXPECT_EQ(seriesLines(p, 3).at(0).y, 152 - 86);
}

// The result of tabAt is dereferenced without a check, so the index has to be that of an existing
// tab.
void onTab(DesktopState& ui, int64_t tab, std::string selected = "") {
    ui.activeTab = *tabAt(tab);
    ui.selectedAdapter = std::move(selected);
}

std::vector<std::string> names(const DesktopState& ui) {
    std::vector<std::string> out;
    for (const uiTarget& b : targetsOf(ui)) out.push_back(b.name);
    return out;
}

TEST(GraphBars, RowLimits) {
    std::vector<Adapter> seven;
    // Seven adapters are more than the tallest case may show, so the cap of five comes from the
    // widget and not from the list.
    for (int i = 0; i < 7; ++i) seven.push_back(named("nic" + std::to_string(i), 1, 1));
    struct Case {
        int32_t h;
        size_t rows;
    };
    // A further row needs ry + 69 + 134 ≤ y + h, with ry starting at y + 58.
    for (const Case c : {Case{1000, 5}, Case{191, 1}, Case{192, 2}, Case{260, 2}, Case{261, 3},
                         Case{40, 1}}) {
        recordingPainter p;
        DesktopState ui;
        onTab(ui, 0);
        graphBars(p, ui, 589, 286, 153, c.h, seven, AdapterSelection::hidden);
        const std::vector<uiTarget> rows = targetsOf(ui);
        EXPECT_EQ(rows.size(), c.rows) << c.h;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].name, "adapter:nic" + std::to_string(i));
            // The clickable area is inset by 10 pixels on both sides: 589 + 10 = 599 and 153 - 20
            // = 133. At 62 high in a pitch of 69, it leaves 7 pixels between rows that belong to
            // neither.
            EXPECT_EQ((std::array{rows[i].x, rows[i].y, rows[i].w, rows[i].h}),
                      (std::array{599, 286 + 56 + 69 * int32_t(i), 133, 62}));
        }
    }
}

TEST(GraphBars, SkipsUnnamedAdaptersButCountsThemInTheTotal) {
    recordingPainter p;
    DesktopState ui;
        onTab(ui, 1);
    // The total is 6 + 3 + 1 = 10 with the unnamed adapter counted, so Ethernet's share is 4 of
    // 10. Leaving the unnamed one out would fill the whole track.
    graphBars(p, ui, 0, 0, 339, 400, {named("", 6, 0), named("Ethernet", 3, 1)}, AdapterSelection::hidden);
    EXPECT_EQ(names(ui), std::vector<std::string>{"adapter:Ethernet"});
    const drawCall name = p.texts("Ethernet").at(0);
    // The skipped adapter takes up no row: Ethernet stands at the height of the first one.
    EXPECT_EQ(name.y, 58);
    EXPECT_TRUE(p.hasText("4.00 Mbps"));
    // Fill: (339 − 39) · 4 ÷ 10 = 120.
    const auto fills = p.of(drawKind::round);
    // The fill is painted over its track, hence the last rounded box of the only row.
    EXPECT_EQ(fills.back().w, 120);
    EXPECT_EQ(fills.back().colour, normalPalette().accent);
}

TEST(GraphBars, ANarrowCardSaysItsTitleShorterInsteadOfCuttingIt) {
    for (const int32_t w : {339, 202}) {
        recordingPainter p;
        DesktopState ui;
        onTab(ui, 0);
        graphBars(p, ui, 0, 0, w, 400, {named("Ethernet", 3, 1)}, AdapterSelection::hidden);
        const std::vector<drawCall> title = p.textsStarting(w == 339 ? "Adaptör trafik payı" : "Trafik payı");
        // Exactly one match also rules out the title being drawn in both forms.
        ASSERT_EQ(title.size(), 1u) << w;
        EXPECT_TRUE(title[0].whole) << w;
        // Measured at size 16 in bold against the card's width less 36. The text must really fit,
        // besides being marked as whole.
        EXPECT_LE(recordingPainter::measureText(title[0].text, 16, true), w - 36) << w;
    }
}

TEST(GraphBars, ZeroTotalGivesEmptyTracks) {
    recordingPainter p;
    DesktopState ui;
        onTab(ui, 0);
    // Both rates are zero, so a share cannot be found by dividing by the total; the rows and their
    // figures must appear all the same.
    graphBars(p, ui, 0, 0, 300, 400, {named("A", 0, 0), named("B", 0, 0)}, AdapterSelection::hidden);
    EXPECT_EQ(p.texts("0.00 Mbps").size(), 2u);
    // The accent colour marks a fill, so its absence means that just the tracks were drawn.
    for (const drawCall& r : p.of(drawKind::round)) EXPECT_NE(r.colour, normalPalette().accent);
}

TEST(GraphBars, NoNamedAdapterShowsTheWaitingText) {
    // A list with nothing but unnamed adapters must look the same as an empty one, although its
    // total is not zero.
    for (const std::vector<Adapter>& list : {std::vector<Adapter>{}, {named("", 1, 1)}}) {
        recordingPainter p;
        DesktopState ui;
        onTab(ui, 0);
        graphBars(p, ui, 10, 20, 300, 200, list, AdapterSelection::hidden);
        const drawCall t = p.texts("Windows adaptör bilgileri toplanıyor…").at(0);
        EXPECT_EQ((std::array{t.x, t.y, t.w, t.h}), (std::array{27, 85, 265, 55}));
        // The waiting text must not be clickable.
        EXPECT_TRUE(targetsOf(ui).empty());
    }
}

TEST(GraphBars, HighlightsTheSelectedRowOnlyWhereTheSelectionShows) {
    for (const AdapterSelection selection : {AdapterSelection::hidden, AdapterSelection::shown}) {
        recordingPainter p;
        DesktopState ui;
        onTab(ui, 1, "Wi-Fi");
        // Wi-Fi is second in the list, so a highlight that always fell on the first row would be
        // noticed.
        graphBars(p, ui, 0, 0, 300, 400, {named("Ethernet", 1, 0), named("Wi-Fi", 1, 0)}, selection);
        const auto rounds = p.of(drawKind::round);
        const auto highlight = std::find_if(rounds.begin(), rounds.end(), [](const drawCall& c) {
            return c.colour == normalPalette().highlight;
        });
        EXPECT_EQ(highlight != rounds.end(), selection == AdapterSelection::shown);
        if (highlight != rounds.end()) {
            // 58 + 69 - 3 = 124 is the second row's text position less 3. The box is inset by 9
            // pixels on both sides, 300 - 18 = 282.
            EXPECT_EQ((std::array{highlight->x, highlight->y, highlight->w, highlight->h}),
                      (std::array{9, 58 + 69 - 3, 282, 62}));
        }
        // Hiding the selection changes the look alone; both rows can be clicked either way.
        EXPECT_EQ(targetsOf(ui).size(), 2u);
    }
}

TEST(Button, RegistersExactlyThePaintedRectangle) {
    recordingPainter p;
    DesktopState ui;
    // Both buttons get the same rectangle, so a click inside it has two candidates and the order
    // of registration decides.
    button(p, ui, StartAudit{}, "Çok uzun bir düğme etiketi", 258, 317, 280, 43, normalPalette().accent);
    button(p, ui, StartAudit{}, "ikinci", 258, 317, 280, 43, normalPalette().teal);
    ASSERT_EQ(targetsOf(ui).size(), 2u);
    // The first two calls belong to the first button: its box, then its label.
    const drawCall r = p.calls[0], t = p.calls[1];
    EXPECT_EQ((std::array{r.x, r.y, r.w, r.h, r.corner}), (std::array{258, 317, 280, 43, 12}));
    // The label is inset by 11 pixels on both sides, 280 - 22 = 258, while the registered target
    // keeps the full box.
    EXPECT_EQ((std::array{t.x, t.y, t.w, t.h}), (std::array{269, 317, 258, 43}));
    EXPECT_TRUE(t.bold);
    EXPECT_EQ(t.size, 13);
    EXPECT_EQ(t.colour, normalPalette().onAccent);
    // The first registered takes the click; both are named by their labels.
    EXPECT_EQ(ui.elements.target(300, 330), &ui.elements.items()[0]);
    // The name is the full label, whatever the painter makes of a text too long for its box.
    EXPECT_EQ(ui.elements.items()[0].name, "Çok uzun bir düğme etiketi");
    EXPECT_EQ(ui.elements.items()[1].role, Role::pushButton);
}

}  // namespace
}  // namespace vuko
