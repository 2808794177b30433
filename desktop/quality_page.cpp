#include "desktop/quality_page.hpp"

#include <algorithm>

#include "desktop/palette.hpp"
#include "desktop/quality_timeline.hpp"
#include "desktop/rtt_chart.hpp"
#include "desktop/text_format.hpp"
#include "desktop/widgets.hpp"
#include "quality/quality_texts.hpp"

namespace vuko {

namespace {

using quality::QualityState;
using quality::QualityView;
using quality::Target;

constexpr int32_t kStateCardHeight = 74;
constexpr int32_t kTimelineHeight = 82;
constexpr int32_t kChartHeight = 180;
constexpr int32_t kBannerRoom = 75;  // the status banner's band at the bottom
constexpr int32_t kRowHeight = 24;
constexpr int32_t kHeaderLine = 38;
constexpr int32_t kButtonHeight = 30;
// Below this page width the report's period options get a line of their own.
constexpr int32_t kOneHeaderLineWidth = 720;

const quality::TargetFigures& figures(const QualityView& view, Target t) {
    return view.targets[quality::targetIndex(t)];
}

colorRef stateColour(const Palette& c, QualityState s) {
    switch (s) {
        case QualityState::good: return c.green;
        case QualityState::lossy: return c.warning;
        case QualityState::modemUnreachable:
        case QualityState::internetUnreachable:
        case QualityState::noConnection: return c.alert;
        case QualityState::off:
        case QualityState::measuring: break;
    }
    return c.muted;
}

std::string addressesLine(const QualityView& view) {
    const std::string& gateway = figures(view, Target::gateway).address;
    const std::string& internet = figures(view, Target::internet).address;
    return "Modem: " + (gateway.empty() ? std::string("bilinmiyor") : gateway) +
           "    İnternet: " + (internet.empty() ? std::string("bilinmiyor") : internet);
}

void stateCard(const frameContext& f, const QualityView& view, int32_t y) {
    painter& p = f.p;
    const pixelRect r{f.page.x, y, f.page.w, kStateCardHeight};
    p.round(r.x, r.y, r.w, r.h, 16, p.colors().card);
    p.round(r.x + 17, r.y + 16, 5, 24, 3, stateColour(p.colors(), view.state));
    const std::string sentence = quality::stateSentence(view.state);
    p.text(r.x + 31, r.y + 8, r.w - 44, 34, sentence, 17, true, p.colors().text);
    const std::string line = view.state == QualityState::off
                                 ? std::string("Ayarlarda qualityEnabled açıldığında ölçüm başlar.")
                                 : addressesLine(view);
    p.text(r.x + 31, r.y + 42, r.w - 44, 22, line, 12, false, p.colors().muted);
    addText(f.ui.elements, sentence, line, r);
}

std::string lossText(std::optional<double> percent) {
    if (!percent) return "—";
    return *percent == double(int64_t(*percent)) ? formatText("%%%.0f", *percent) : formatText("%%%.1f", *percent);
}

void metricCards(const frameContext& f, const QualityView& view, int32_t y) {
    const quality::TargetFigures& internet = figures(view, Target::internet);
    const quality::TargetFigures& gateway = figures(view, Target::gateway);
    const int32_t w = (f.page.w - 2 * kCardGap) / 3;
    const Palette& c = f.p.colors();
    miniMetric(f.p, f.ui, f.column(0, w), y, w, "Gecikme", quality::rttText(internet.lastMinute.avgMs), c.accent,
               "Modem " + quality::rttText(gateway.lastMinute.avgMs));
    miniMetric(f.p, f.ui, f.column(1, w), y, w, "Titreşim", quality::rttText(internet.jitterMs), c.teal,
               "Modem " + quality::rttText(gateway.jitterMs));
    miniMetric(f.p, f.ui, f.column(2, w), y, w, "Kayıp", lossText(internet.lossPercent), c.orange,
               "Modem " + lossText(gateway.lossPercent));
}

// Report period options and the two buttons, right-aligned from `right`.
void outageControls(const frameContext& f, int32_t x, int32_t y, int32_t right, bool optionsOwnLine) {
    painter& p = f.p;
    const Palette& c = p.colors();
    int32_t bx = right;
    const auto placeButton = [&](Command command, std::string_view text, colorRef colour) {
        const int32_t w = p.measure(text, 13, true) + 26;
        bx -= w;
        button(p, f.ui, std::move(command), text, bx, y, w, kButtonHeight, colour);
        bx -= 8;
    };
    placeButton(SaveQualityReport{}, "Rapor kaydet", c.teal);
    placeButton(CopyOutages{}, "Kopyala", c.accent);

    int32_t ox = optionsOwnLine ? x : bx;
    const int32_t oy = optionsOwnLine ? y + kButtonHeight + 8 : y;
    const std::pair<quality::ReportPeriod, std::string_view> options[] = {
        {quality::ReportPeriod::thisMonth, "Bu ay"}, {quality::ReportPeriod::last30Days, "Son 30 gün"}};
    if (!optionsOwnLine) {
        for (const auto& [period, text] : options) ox -= p.measure(text, 13, true) + 22 + 8;
    }
    for (const auto& [period, text] : options) {
        const bool chosen = f.ui.qualityReportPeriod == period;
        const int32_t w = p.measure(text, 13, true) + 22;
        drawButton(p, text, ox, oy, w, kButtonHeight, chosen ? c.teal : c.muted);
        addTarget(f.ui.elements, Role::radioButton, "Rapor dönemi: " + std::string(text), {ox, oy, w, kButtonHeight},
                  ChooseReportPeriod{period}, chosen);
        ox += w + 8;
    }
}

std::string outageEndText(const quality::Outage& o) {
    return o.end ? formatDayMonthYearTime(*o.end, true) : std::string("sürüyor");
}

void outagesCard(const frameContext& f, const QualityView& view, int32_t y, int32_t h) {
    painter& p = f.p;
    const Palette& c = p.colors();
    const pixelRect r{f.page.x, y, f.page.w, h};
    p.round(r.x, r.y, r.w, r.h, 18, c.card);
    const bool twoLines = r.w < kOneHeaderLineWidth;
    const std::string title = "Kesintiler (" + std::to_string(view.outages.size()) + ")";
    p.text(r.x + 20, r.y + 10, 150, 28, title, 15, true, c.text);
    addText(f.ui.elements, title, "", {r.x + 20, r.y + 10, 150, 28});
    outageControls(f, r.x + 20, r.y + 9, r.x + r.w - 16, twoLines);

    int32_t rowY = r.y + 10 + kHeaderLine + (twoLines ? kButtonHeight + 8 : 0);
    if (view.outages.empty()) {
        label(p, f.ui, r.x + 20, rowY, r.w - 40, kRowHeight, "Kayıtlı kesinti yok.", 12, false, c.muted);
        return;
    }
    const int32_t inner = r.w - 40;
    const int32_t durationW = 90, timeW = std::min(145, (inner - durationW) / 3);
    const int32_t xs[4] = {r.x + 20, r.x + 20 + timeW, r.x + 20 + 2 * timeW, r.x + 20 + 2 * timeW + durationW};
    const int32_t causeW = r.x + r.w - 20 - xs[3];
    const std::string_view heads[4] = {"Başlangıç", "Bitiş", "Süre", "Neden"};
    for (int i = 0; i < 4; ++i)
        p.text(xs[i], rowY, i == 3 ? causeW : (i == 2 ? durationW : timeW) - 6, kRowHeight, heads[i], 11, true, c.muted);
    rowY += kRowHeight;

    const int32_t shown = outageRowsShown(h, twoLines);
    const ZonedTime now = view.timelineEnd;
    for (int32_t i = 0; i < shown && size_t(i) < view.outages.size(); ++i) {
        const quality::Outage& o = view.outages[size_t(i)];
        const std::string start = formatDayMonthYearTime(o.start, true), end = outageEndText(o);
        const std::string duration = quality::durationText(quality::outageSeconds(o, now));
        const std::string cause = quality::causeText(o.cause);
        const colorRef colour = o.end ? c.text : c.alert;
        p.line(r.x + 20, rowY, r.x + r.w - 20, rowY, c.line, 1);
        p.text(xs[0], rowY, timeW - 6, kRowHeight, start, 12, false, colour);
        p.text(xs[1], rowY, timeW - 6, kRowHeight, end, 12, false, colour);
        p.text(xs[2], rowY, durationW - 6, kRowHeight, duration, 12, false, colour);
        p.text(xs[3], rowY, causeW, kRowHeight, cause, 12, false, colour);
        addText(f.ui.elements, "Kesinti " + start + " – " + end, duration + ", " + cause,
                {r.x + 20, rowY, inner, kRowHeight});
        rowY += kRowHeight;
    }
    if (size_t(shown) < view.outages.size()) {
        const std::string more = "… ve " + std::to_string(view.outages.size() - size_t(shown)) +
                                 " kesinti daha (hepsi Kopyala ve Rapor kaydet ile alınır)";
        label(p, f.ui, r.x + 20, rowY, inner, kRowHeight, more, 11, false, c.muted);
    }
}

}  // namespace

int32_t outageRowsShown(int32_t cardHeight, bool twoHeaderLines) {
    const int32_t rows = cardHeight - 10 - kHeaderLine - (twoHeaderLines ? kButtonHeight + 8 : 0) - kRowHeight - 8;
    // The last line tells how many more there are.
    return std::max(0, rows / kRowHeight - 1);
}

void qualityPage(const frameContext& f) {
    const QualityView view = f.data.quality.value_or(QualityView{});
    int32_t y = f.page.y;
    stateCard(f, view, y);
    y += kStateCardHeight + kCardGap;
    metricCards(f, view, y);
    y += 107 + kCardGap;
    qualityTimeline(f.p, f.ui, {f.page.x, y, f.page.w, kTimelineHeight}, view);
    y += kTimelineHeight + kCardGap;

    const int32_t bottom = f.H - kBannerRoom;
    const bool twoLines = f.page.w < kOneHeaderLineWidth;
    // The chart only where the outage list keeps room for three rows.
    const int32_t outagesNeed = 10 + kHeaderLine + (twoLines ? kButtonHeight + 8 : 0) + kRowHeight * 5 + 8;
    if (bottom - y >= kChartHeight + kCardGap + outagesNeed) {
        const int32_t chartH = std::max(kChartHeight, (bottom - y - kCardGap) / 2);
        rttChart(f.p, f.ui, {f.page.x, y, f.page.w, chartH}, view);
        y += chartH + kCardGap;
    }
    outagesCard(f, view, y, std::max(bottom - y, 60));
}

}  // namespace vuko
