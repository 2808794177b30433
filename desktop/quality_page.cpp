/*
 * Draws the connection quality page from a single snapshot. copyQualityView supplies a QualityView
 * for the frame's data, and qualityPage hands that same view to the cards from top to bottom,
 * moving y down past each row. Page width and client height decide whether cards sit side by side,
 * are stacked, or are stacked with the figures folded into the state card. The cards paint and
 * also add entries to f.ui.elements, so a changed text or rectangle usually has to change in both.
 * outagesCard and outageRowsShown rest on the same sum of heights and must be changed together.
 */
#include "desktop/quality_page.hpp"

#include <algorithm>
#include <array>

#include "desktop/palette.hpp"
#include "desktop/quality_timeline.hpp"
#include "desktop/rtt_chart.hpp"
#include "desktop/text_fit.hpp"
#include "desktop/text_format.hpp"
#include "desktop/widgets.hpp"
#include "quality/quality_texts.hpp"

namespace vuko {

namespace {

using quality::QualityState;
using quality::QualityView;
using quality::Target;

constexpr int32_t kStateCardHeight = 74;
constexpr int32_t kMetricHeight = 107;
// Below this client height, on a narrow page, the figures are a line of the
// state card.
constexpr int32_t kCompactBelowHeight = 700;
// Taller than kStateCardHeight by 22, for the figures: their line starts 66 below the card's top,
// just under the address line, which ends at 64.
constexpr int32_t kCompactStateCardHeight = 96;
// From this page width the state and the 24 hours share a row, and so do
// the chart and the outages.
constexpr int32_t kWidePage = 900;
constexpr int32_t kTimelineHeight = 82;
constexpr int32_t kChartHeight = 180;
constexpr int32_t kBannerRoom = 75;  // the status banner's band at the bottom
constexpr int32_t kRowHeight = 24;
constexpr int32_t kHeaderLine = 38;
constexpr int32_t kButtonHeight = 30;

// The result refers into view, so it must not outlive it.
const quality::TargetFigures& figures(const QualityView& view, Target t) {
    return view.targets[quality::targetIndex(t)];
}

// There is no default case, so a compiler can warn when a new state is left out. States that say
// nothing about the line yet, off and measuring, leave the switch and come out muted.
ColorRef stateColour(const Palette& c, QualityState s) {
    switch (s) {
        case QualityState::good: return c.green;
        case QualityState::lossy: return c.warning;
        case QualityState::modemUnreachable:
        case QualityState::internetUnreachable:
        case QualityState::unreachable:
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

void stateCard(const FrameContext& f, const QualityView& view, const PixelRect& r) {
    painter& p = f.p;
    p.round(r.x, r.y, r.w, r.h, 16, p.colors().card);
    p.round(r.x + 17, r.y + 16, 5, 24, 3, stateColour(p.colors(), view.state));
    const std::string sentence = quality::stateSentence(view.state);
    // The longest sentences take a smaller size where the card is narrow.
    int32_t size = 17;
    while (size > 13 && p.measure(sentence, size, true) > r.w - 44) --size;
    // The text starts 31 in and is r.w - 44 wide, which leaves 13 free at the right. The loop
    // above stops at size 13 even if the sentence is still wider than that.
    p.text(r.x + 31, r.y + 8, r.w - 44, 34, sentence, size, true, p.colors().text);
    const std::string line = view.state == QualityState::off
                                 ? std::string("Ayarlarda qualityEnabled açıldığında ölçüm başlar.")
                                 : addressesLine(view);
    p.text(r.x + 31, r.y + 42, r.w - 44, 22, line, 12, false, p.colors().muted);
    // One element covers the whole card, so a reader gets the sentence and the line under it
    // together.
    Element state;
    state.name = sentence;
    state.description = line;
    state.rect = r;
    f.ui.elements.add(std::move(state));
}

// A missing loss gives a dash, so it can't be mistaken for a measured 0. The cast drops the
// fraction, so only whole values compare equal: 2.0 becomes "%2" and 2.5 becomes "%2.5", the sign
// in front as Turkish writes it.
std::string lossText(std::optional<double> percent) {
    if (!percent) return "—";
    return *percent == double(int64_t(*percent)) ? formatText("%%%.0f", *percent) : formatText("%%%.1f", *percent);
}

// caption is only a view; figuresOf fills it from literals, so a Figure may be copied or returned
// freely. value and note own their text.
struct Figure {
    std::string_view caption;
    std::string value, note;
};

// Round trip, jitter and loss of the internet host over the last minute,
// the modem's as their notes.
std::array<Figure, 3> figuresOf(const QualityView& view) {
    const quality::TargetFigures& internet = figures(view, Target::internet);
    const quality::TargetFigures& gateway = figures(view, Target::gateway);
    return {{
        {"Gecikme", quality::rttText(internet.lastMinute.avgMs), "Modem " + quality::rttText(gateway.lastMinute.avgMs)},
        {"Titreşim", quality::rttText(internet.jitterMs), "Modem " + quality::rttText(gateway.jitterMs)},
        {"Kayıp", lossText(internet.lossPercent), "Modem " + lossText(gateway.lossPercent)},
    }};
}

void metricCards(const FrameContext& f, const QualityView& view, int32_t y) {
    // Two gaps lie between three equal cards. The division drops its remainder, so up to two
    // pixels stay free at the right.
    const int32_t w = (f.page.w - 2 * kCardGap) / 3;
    const Palette& c = f.p.colors();
    // Paired by index with figuresOf, so both must keep the same order.
    const ColorRef colours[] = {c.accent, c.teal, c.orange};
    const std::array<Figure, 3> all = figuresOf(view);
    for (int32_t i = 0; i < 3; ++i)
        miniMetric(f.p, f.ui, f.column(i, w), y, w, all[size_t(i)].caption, all[size_t(i)].value, colours[i],
                   all[size_t(i)].note);
}

// On short windows the figures are a line of the state card.
void figuresLine(const FrameContext& f, const QualityView& view, const PixelRect& line) {
    painter& p = f.p;
    int32_t x = line.x;
    for (const Figure& figure : figuresOf(view)) {
        const std::string text = std::string(figure.caption) + " " + figure.value;
        const int32_t w = std::min(p.measure(text, 12, true) + 4, line.x + line.w - x);
        if (w <= 0) break;
        p.text(x, line.y, w, line.h, text, 12, true, p.colors().text);
        // The modem's note isn't drawn on this short line; it is only in the element's
        // description.
        Element e;
        e.name = std::string(figure.caption);
        e.value = figure.value;
        e.description = figure.note;
        e.rect = {x, line.y, w, line.h};
        f.ui.elements.add(std::move(e));
        x += w + 18;
    }
}

struct PeriodOption {
    quality::ReportPeriod period;
    std::string_view text;
};
// The width sum and the drawing loop in outageControls both walk this table, so an added period is
// measured as well as drawn, and may push the report's controls to their own line.
constexpr PeriodOption kPeriods[] = {{quality::ReportPeriod::thisMonth, "Bu ay"},
                                     {quality::ReportPeriod::last30Days, "Son 30 gün"}};
constexpr std::string_view kCopy = "Kopyala", kSaveReport = "Rapor kaydet";
constexpr int32_t kControlGap = 8;

// Room around the label, also where a larger DPI draws it a little wider
// than measured.
int32_t controlWidth(painter& p, std::string_view text) { return p.measure(text, 13, true) + 30; }

// "Kopyala", then the report's period and "Rapor kaydet", in that order for
// the keyboard too: on the title's line where they fit after it, else
// "Kopyala" there and the report's controls on a line of their own. The
// height they take below the title's line.
int32_t outageControls(const FrameContext& f, const PixelRect& card, int32_t titleRight) {
    painter& p = f.p;
    const Palette& c = p.colors();
    const int32_t copyW = controlWidth(p, kCopy), saveW = controlWidth(p, kSaveReport);
    int32_t reportW = saveW;
    // Each period brings the gap after it, so reportW spans the whole group up to the right edge
    // of the save button.
    for (const PeriodOption& o : kPeriods) reportW += controlWidth(p, o.text) + kControlGap;
    const int32_t right = card.x + card.w - 16, y = card.y + 9;
    // Keeps 16 after the title and 24 between the copy button and the report's group. With
    // titleRight 200, copyW 80 and reportW 300, right has to be at least 620.
    const bool oneLine = titleRight + 16 + copyW + 24 + reportW <= right;

    // Both cases are worked out back from the right margin, so the last button on the title's line
    // ends exactly there.
    int32_t x = oneLine ? right - reportW - 24 - copyW : right - copyW;
    button(p, f.ui, CopyOutages{}, kCopy, x, y, copyW, kButtonHeight, c.accent);
    x = oneLine ? right - reportW : card.x + 20;
    const int32_t reportY = oneLine ? y : y + kButtonHeight + kControlGap;
    for (const PeriodOption& o : kPeriods) {
        const bool chosen = f.ui.qualityReportPeriod == o.period;
        const int32_t w = controlWidth(p, o.text);
        drawButton(p, o.text, x, reportY, w, kButtonHeight, chosen ? c.teal : c.muted);
        // The drawn label is only the period, so the element's name adds what is being chosen, and
        // chosen is passed along since a reader can't go by the colour.
        addTarget(f.ui.elements, Role::radioButton, "Rapor dönemi: " + std::string(o.text),
                  {x, reportY, w, kButtonHeight}, ChooseReportPeriod{o.period}, chosen);
        x += w + kControlGap;
    }
    button(p, f.ui, SaveQualityReport{}, kSaveReport, x, reportY, saveW, kButtonHeight, c.teal);
    // The caller moves its rows down by this and passes it to outageRowsShown: 0 on one line,
    // otherwise 30 + 8 = 38.
    return oneLine ? 0 : kButtonHeight + kControlGap;
}

// "05.03 14:02:31": a narrow row's time, its year left to readers.
std::string shortDayTime(const ZonedTime& t) {
    const CivilTime c = t.civil();
    return formatText("%02d.%02d %02d:%02d:%02d", c.day, c.month, c.hour, c.minute, c.second);
}

// An outage without an end is still going on and gets a word in place of a time.
std::string outageEndText(const quality::Outage& o) {
    return o.end ? formatDayMonthYearTime(*o.end, true) : std::string("sürüyor");
}

void outagesCard(const FrameContext& f, const QualityView& view, const PixelRect& r) {
    painter& p = f.p;
    const Palette& c = p.colors();
    const int32_t h = r.h;
    p.round(r.x, r.y, r.w, r.h, 18, c.card);
    // Counts all outages in the view, not just the rows that fit.
    const std::string title = "Kesintiler (" + std::to_string(view.outages.size()) + ")";
    const int32_t titleW = p.measure(title, 15, true) + 4;
    p.text(r.x + 20, r.y + 10, titleW, 28, title, 15, true, c.text);
    addText(f.ui.elements, title, "", {r.x + 20, r.y + 10, titleW, 28});
    // Has to run before the rows are placed, as its result tells where they start.
    const int32_t controlsBelow = outageControls(f, r, r.x + 20 + titleW);

    // The same 10, kHeaderLine and controlsBelow are taken off in outageRowsShown; a change in
    // only one place would let rows run out of the card.
    int32_t rowY = r.y + 10 + kHeaderLine + controlsBelow;
    if (view.outages.empty()) {
        label(p, f.ui, r.x + 20, rowY, r.w - 40, kRowHeight, "Kayıtlı kesinti yok.", 12, false, c.muted);
        return;
    }
    const int32_t inner = r.w - 40;
    // Times with their year where the row has room for them, else without.
    const int32_t durationW = p.measure("00 dk 00 sn", 12, false) + 10;
    const int32_t causeW0 = p.measure(quality::causeText(quality::OutageCause::modem), 12, false) + 4;
    const int32_t fullTimeW = p.measure("00.00.0000 00:00:00", 12, false) + 10;
    // The years stay only if both times, the duration and a cause as wide as the modem's fit. With
    // widths of 120, 80 and 60 that takes 2 * 120 + 80 + 60 = 380, so a card of at least 420.
    const bool withYear = 2 * fullTimeW + durationW + causeW0 <= inner;
    const int32_t timeW = withYear ? fullTimeW : p.measure("00.00 00:00:00", 12, false) + 10;
    const auto timeText = [withYear](const ZonedTime& t) {
        return withYear ? formatDayMonthYearTime(t, true) : shortDayTime(t);
    };
    const int32_t xs[4] = {r.x + 20, r.x + 20 + timeW, r.x + 20 + 2 * timeW, r.x + 20 + 2 * timeW + durationW};
    // The last column takes all that remains up to the right margin. The other columns are drawn 6
    // narrower than their step, which keeps neighbouring texts apart.
    const int32_t causeW = r.x + r.w - 20 - xs[3];
    const std::string_view heads[4] = {"Başlangıç", "Bitiş", "Süre", "Neden"};
    for (int i = 0; i < 4; ++i)
        p.text(xs[i], rowY, i == 3 ? causeW : (i == 2 ? durationW : timeW) - 6, kRowHeight, heads[i], 11, true, c.muted);
    rowY += kRowHeight;

    const int32_t shown = outageRowsShown(h, controlsBelow);
    // Durations are worked out against the view's own end, not a clock read while painting, so
    // they agree with the rest of the snapshot.
    const ZonedTime now = view.timelineEnd;
    for (int32_t i = 0; i < shown && size_t(i) < view.outages.size(); ++i) {
        const quality::Outage& o = view.outages[size_t(i)];
        // These texts go to the element and keep the year even where the drawn times leave it out.
        const std::string start = formatDayMonthYearTime(o.start, true), end = outageEndText(o);
        const std::string duration = quality::durationText(quality::outageSeconds(o, now));
        const std::string cause = quality::causeText(o.cause);
        const ColorRef colour = o.end ? c.text : c.alert;
        p.line(r.x + 20, rowY, r.x + r.w - 20, rowY, c.line, 1);
        p.text(xs[0], rowY, timeW - 6, kRowHeight, timeText(o.start), 12, false, colour);
        p.text(xs[1], rowY, timeW - 6, kRowHeight, o.end ? timeText(*o.end) : end, 12, false, colour);
        p.text(xs[2], rowY, durationW - 6, kRowHeight, duration, 12, false, colour);
        p.text(xs[3], rowY, causeW, kRowHeight, cause, 12, false, colour);
        addText(f.ui.elements, "Kesinti " + start + " – " + end, duration + ", " + cause,
                {r.x + 20, rowY, inner, kRowHeight});
        rowY += kRowHeight;
    }
    // Uses the row that outageRowsShown holds back. With 12 outages and 5 rows shown it says 7
    // more; with no rows shown it counts them all.
    if (size_t(shown) < view.outages.size()) {
        const std::string more = "ve " + std::to_string(view.outages.size() - size_t(shown)) +
                                 " kesinti daha (hepsi Kopyala ve Rapor kaydet ile alınır)";
        label(p, f.ui, r.x + 20, rowY, inner, kRowHeight, more, 11, false, c.muted);
    }
}

}  // namespace

// Takes off the title band, the controls, the row of column heads and 8 at the bottom. A card of
// 300 with no controls below leaves 220, which is 9 rows, so 8 outages; with 38 of controls it is
// 182, 7 rows and 6 outages. A card too low for that gives 0, not a negative count.
int32_t outageRowsShown(int32_t cardHeight, int32_t controlsBelow) {
    const int32_t rows = cardHeight - 10 - kHeaderLine - controlsBelow - kRowHeight - 8;
    // The last line tells how many more there are.
    return std::max(0, rows / kRowHeight - 1);
}

PageData copyQualityView(const App&, const DesktopState& ui, const FrameData& frame) {
    // Until the monitor exists, the view carries only a state: measuring if the frame's settings
    // have quality enabled, otherwise off.
    if (ui.qualityMonitor) return ui.qualityMonitor->view();
    QualityView view;
    view.state = frame.cfg.QualityEnabled ? QualityState::measuring : QualityState::off;
    return view;
}

void qualityPage(const FrameContext& f) {
    // Null when the frame's data belong to another page; a default view is drawn then.
    const QualityView* shown = std::get_if<QualityView>(&f.data.page);
    const QualityView view = shown ? *shown : QualityView{};
    const PixelRect& page = f.page;
    // Side by side there is room for the cards at every height.
    const bool wide = page.w >= kWidePage, compact = !wide && f.H < kCompactBelowHeight;
    int32_t y = page.y;
    if (wide) {
        const int32_t stateW = (page.w - kCardGap) / 2;
        stateCard(f, view, {page.x, y, stateW, kTimelineHeight});
        // Takes the remainder rather than a second half, so the row ends at the page's right edge
        // even when the halving drops a pixel.
        qualityTimeline(f.p, f.ui, {page.x + stateW + kCardGap, y, page.w - stateW - kCardGap, kTimelineHeight}, view);
        y += kTimelineHeight + kCardGap;
    } else {
        const int32_t stateH = compact ? kCompactStateCardHeight : kStateCardHeight;
        stateCard(f, view, {page.x, y, page.w, stateH});
        y += stateH + kCardGap;
    }
    if (compact) {
        // y has already moved past the card and the gap, so this steps back into the card, to 30
        // above its bottom edge.
        figuresLine(f, view, {page.x + 31, y - kCardGap - 30, page.w - 44, 22});
    } else {
        metricCards(f, view, y);
        y += kMetricHeight + kCardGap;
    }
    if (!wide) {
        qualityTimeline(f.p, f.ui, {page.x, y, page.w, kTimelineHeight}, view);
        y += kTimelineHeight + kCardGap;
    }

    // The status banner's band is kept: a frame may set it after the page.
    const int32_t bottom = f.H - kBannerRoom;
    const int32_t left = bottom - y;
    // A wide page with less height than this falls through. The test for the stacked chart needs
    // even more, so the outages then take the full width without a chart.
    if (wide && left >= kChartHeight) {
        const int32_t chartW = (page.w - kCardGap) / 2;
        rttChart(f.p, f.ui, {page.x, y, chartW, left}, view);
        outagesCard(f, view, {page.x + chartW + kCardGap, y, page.w - chartW - kCardGap, left});
        return;
    }
    // Stacked, the chart only where the outages keep room for three rows.
    const int32_t outagesNeed = 10 + kHeaderLine + kButtonHeight + kControlGap + kRowHeight * 5 + 8;
    if (left >= kChartHeight + kCardGap + outagesNeed) {
        const int32_t chartH = std::max(kChartHeight, (left - kCardGap) / 2);
        rttChart(f.p, f.ui, {page.x, y, page.w, chartH}, view);
        y += chartH + kCardGap;
    }
    // Without a chart above it, this card gets all the height left. The floor of 60 keeps its
    // title visible in very low windows, where it may reach into the banner's band and shows no
    // rows.
    outagesCard(f, view, {page.x, y, page.w, std::max(bottom - y, 60)});
}

}  // namespace vuko
