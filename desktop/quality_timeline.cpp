/*
 * Turns one state per minute into a strip of coloured boxes. qualityTimeline asks timelineColumns
 * for one state per pixel of the strip's width, then merges equal neighbours into boxes.
 * timelineSummary counts the minutes themselves, so the text for a reader doesn't depend on how
 * wide the card is.
 */
#include "desktop/quality_timeline.hpp"

#include <algorithm>

#include "desktop/palette.hpp"
#include "quality/quality_texts.hpp"

namespace vuko {

namespace {

using quality::MinuteState;

// Ranks the states here so that comparing them doesn't rest on the order of the enum's values.
// none is lowest, so one measured minute is enough to colour a column.
int severity(MinuteState s) {
    switch (s) {
        case MinuteState::none: return 0;
        case MinuteState::good: return 1;
        case MinuteState::degraded: return 2;
        case MinuteState::outage: return 3;
    }
    return 0;
}

ColorRef colourOf(const Palette& c, MinuteState s) {
    switch (s) {
        case MinuteState::good: return c.green;
        case MinuteState::degraded: return c.warning;
        case MinuteState::outage: return c.alert;
        case MinuteState::none: break;
    }
    return c.barTrack;
}

// Either value may be missing. The separator is added only after a first part, and an empty result
// tells qualityTimeline to draw nothing.
std::string availabilityLine(const quality::QualityView& view) {
    std::string line;
    if (view.availabilityToday) line = "Bugün " + quality::availabilityText(*view.availabilityToday);
    if (view.availabilityMonth)
        line += (line.empty() ? "Bu ay " : " · Bu ay ") + quality::availabilityText(*view.availabilityMonth);
    return line;
}

}  // namespace

std::vector<MinuteState> timelineColumns(const std::array<MinuteState, quality::kTimelineMinutes>& minutes,
                                         int32_t columns) {
    // A negative count is taken as 0, and the empty result returns before anything divides by its
    // size.
    std::vector<MinuteState> out(size_t(std::max(columns, 0)), MinuteState::none);
    if (out.empty()) return out;
    for (size_t m = 0; m < minutes.size(); ++m) {
        // Scales the minute to a column: with 1440 minutes and 360 columns, minutes 0 to 3 fall in
        // column 0 and minute 1439 in column 359. One bad minute among the four is enough to
        // colour the column.
        MinuteState& column = out[m * out.size() / minutes.size()];
        if (severity(minutes[m]) > severity(column)) column = minutes[m];
    }
    // A column narrower than a minute shows the minute it falls in.
    for (size_t col = 0; col < out.size(); ++col) {
        // With 2880 columns for 1440 minutes, the first pass reaches only the even ones; column 1
        // gets minute 0 here. With 1000 columns this pass can also repeat a minute next door:
        // minute 1 went to column 0 and colours column 1 too.
        const size_t m = col * minutes.size() / out.size();
        if (severity(minutes[m]) > severity(out[col])) out[col] = minutes[m];
    }
    return out;
}

std::string timelineSummary(const std::array<MinuteState, quality::kTimelineMinutes>& minutes) {
    int64_t outage = 0, degraded = 0, none = 0;
    // Each comparison adds 0 or 1. The counts are minutes and durationText takes seconds, so 12
    // minutes are passed as 720.
    for (MinuteState s : minutes) {
        outage += s == MinuteState::outage;
        degraded += s == MinuteState::degraded;
        none += s == MinuteState::none;
    }
    return "Kesinti " + quality::durationText(outage * 60) + ", sorunlu " + quality::durationText(degraded * 60) +
           ", ölçüm yok " + quality::durationText(none * 60);
}

void qualityTimeline(painter& p, DesktopState& ui, const PixelRect& r, const quality::QualityView& view) {
    const Palette& c = p.colors();
    p.round(r.x, r.y, r.w, r.h, 16, c.card);
    constexpr std::string_view kTitle = "Son 24 saat";
    const int32_t inner = r.w - 40;
    const std::string availability = availabilityLine(view);
    const int32_t availabilityW = availability.empty() ? 0 : p.measure(availability, 12, true);
    const int32_t titleW = p.measure(kTitle, 15, true);
    p.text(r.x + 20, r.y + 8, std::min(titleW + 4, inner), 26, kTitle, 15, true, c.text);
    addText(ui.elements, std::string(kTitle), timelineSummary(view.timeline), r, Role::chart);
    // Left out whole, its element too, if it can't stand 16 clear of the title.
    if (!availability.empty() && titleW + 16 + availabilityW <= inner) {
        p.wholeText(r.x + r.w - 20 - availabilityW, r.y + 10, availabilityW, 24, availability, 12, true, c.text);
        addText(ui.elements, "Erişilebilirlik", availability, {r.x + r.w - 20 - availabilityW, r.y + 10, availabilityW, 24});
    }

    const int32_t stripY = r.y + 40, stripH = 18;
    // One column per pixel, so an index is also the offset from the strip's left edge. If inner
    // isn't positive, the list is empty and no box is drawn.
    const std::vector<MinuteState> columns = timelineColumns(view.timeline, inner);
    // Runs of one colour as one box each; an outage also stands out of the
    // strip, so it differs from a poor minute without its colour too.
    for (size_t start = 0; start < columns.size();) {
        // end is always past start, so the loop moves on. An outage in columns 100 to 129 becomes
        // one box 30 wide and 18 + 2 * 4 = 26 high.
        size_t end = start + 1;
        while (end < columns.size() && columns[end] == columns[start]) ++end;
        const int32_t rise = columns[start] == MinuteState::outage ? 4 : 0;
        p.box(r.x + 20 + int32_t(start), stripY - rise, int32_t(end - start), stripH + 2 * rise,
              colourOf(c, columns[start]));
        start = end;
    }
    const int32_t labelY = stripY + stripH + 2;
    constexpr std::string_view kFrom = "24 sa önce", kMiddle = "12 sa önce", kNow = "şimdi";
    const int32_t fromW = p.measure(kFrom, 10, false), middleW = p.measure(kMiddle, 10, false),
                  nowW = p.measure(kNow, 10, false);
    p.wholeText(r.x + 20, labelY, fromW, 18, kFrom, 10, false, c.muted);
    p.wholeText(r.x + r.w - 20 - nowW, labelY, nowW, 18, kNow, 10, false, c.muted);
    const int32_t middleX = r.x + 20 + inner / 2 - middleW / 2;
    // The middle label is drawn only where it keeps more than 12 from both outer labels, which are
    // always drawn.
    if (middleX > r.x + 20 + fromW + 12 && middleX + middleW + 12 < r.x + r.w - 20 - nowW)
        p.wholeText(middleX, labelY, middleW, 18, kMiddle, 10, false, c.muted);
}

}  // namespace vuko
