#include "desktop/widgets.hpp"

#include <algorithm>
#include <cmath>

#include "desktop/palette.hpp"
#include "desktop/text_fit.hpp"
#include "desktop/text_format.hpp"
#include "reports/fields.hpp"

namespace vuko {

void drawButton(painter& p, std::string_view label, int32_t x, int32_t y, int32_t w, int32_t h,
                ColorRef colour) {
    const Palette& c = p.colors();
    if (c.systemButtons) {
        // As Windows draws buttons in high contrast: an outline around the face.
        p.round(x, y, w, h, 12, c.buttonText);
        p.round(x + 2, y + 2, w - 4, h - 4, 10, c.buttonFace);
        p.text(x + 11, y, w - 22, h, label, 13, true, c.buttonText);
        return;
    }
    p.round(x, y, w, h, 12, colour);
    p.text(x + 11, y, w - 22, h, label, 13, true, c.onAccent);
}

void button(painter& p, DesktopState& ui, Command command, std::string_view label, int32_t x,
            int32_t y, int32_t w, int32_t h, ColorRef colour) {
    drawButton(p, label, x, y, w, h, colour);
    addTarget(ui.elements, Role::pushButton, std::string(label), {x, y, w, h}, std::move(command));
}

void label(painter& p, DesktopState& ui, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view text,
           int64_t size, bool bold, ColorRef colour) {
    p.text(x, y, w, h, text, size, bold, colour);
    addText(ui.elements, std::string(text), "", {x, y, w, h});
}

void editBoxPlace(DesktopState& ui, EditBox box, const PixelRect& page) {
    const EditBoxRow& row = editBoxRow(box);
    Element e;
    e.key = editBoxKey(box);
    e.role = Role::editBox;
    e.name = std::string(row.label);
    e.rect = row.place(page);
    e.box = box;
    ui.elements.add(std::move(e));
}

void miniMetric(painter& p, DesktopState& ui, int32_t x, int32_t y, int32_t w, std::string_view label,
                std::string_view value, ColorRef colour, std::string_view sub) {
    p.round(x, y, w, 107, 16, p.colors().card);
    p.round(x + 17, y + 19, 5, 21, 3, colour);
    p.text(x + 31, y + 12, w - 44, 25, label, 13, false, p.colors().muted);
    // One pixel lower than the note's top, so the two never meet.
    drawFigure(p, x + 17, y + 41, w - 32, 37, value, 26, 16, true, p.colors().text);
    if (!sub.empty()) p.text(x + 17, y + 78, w - 32, 22, sub, 11, false, p.colors().muted);
    Element card;
    card.name = std::string(label);
    card.value = std::string(value);
    card.description = std::string(sub);
    card.rect = {x, y, w, 107};
    ui.elements.add(std::move(card));
}

void sectionTitle(painter& p, DesktopState& ui, int32_t x, int32_t y, int32_t w, std::string_view title,
                  std::string_view sub) {
    p.text(x, y, w, 28, title, 19, true, p.colors().text);
    if (!sub.empty()) p.text(x, y + 28, w, 22, sub, 12, false, p.colors().muted);
    Element heading;
    heading.name = std::string(title);
    heading.description = std::string(sub);
    // Covers what was painted: 28 px for the title, and 22 more when there is a second line.
    heading.rect = {x, y, w, sub.empty() ? 28 : 50};
    ui.elements.add(std::move(heading));
}

void detailLine(painter& p, DesktopState& ui, int32_t x, int32_t y, int32_t w, std::string_view label,
                std::string_view value) {
    // A value that validValue refuses leaves neither a line nor an element, and the caller is not
    // told.
    if (!validValue(value)) return;
    addText(ui.elements, std::string(label), std::string(value), {x, y, w, 32});
    const int32_t q = w / 3;
    p.text(x, y, q, 29, label, 12, false, p.colors().muted);
    // The value width comes from 2·w, not 2·q: it reaches 8 px short of the
    // line's end.
    p.text(x + q, y, (2 * w) / 3 - 8, 29, value, 12, true, p.colors().text);
    p.line(x, y + 32, x + w, y + 32, p.colors().line, 1);
}

namespace {

struct SeriesValues {
    double first;
    double second;
};

SeriesValues seriesOf(const trafficPoint& point, bool packets) {
    return packets ? SeriesValues{point.rx, point.tx} : SeriesValues{point.down, point.up};
}

constexpr int32_t kTextGap = 10;  // between two texts on one line

// The legend along the bottom: the two series, then the time label. What
// does not fit is left out, the time label first.
void chartLegend(painter& p, int32_t x, int32_t w, int32_t yb) {
    constexpr std::string_view kFirst = "İndirme / Alınan", kSecond = "Yükleme / Gönderilen",
                               kTime = "4 sn";
    const int32_t right = x + w - 16;
    const int32_t firstW = p.measure(kFirst, 10, false);
    // When even the first name does not fit, the legend is left out entirely.
    if (x + 36 + firstW > right) return;
    p.round(x + 20, yb - 23, 10, 5, 3, p.colors().accent);
    p.wholeText(x + 36, yb - 31, firstW, 23, kFirst, 10, false, p.colors().muted);
    int32_t end = x + 36 + firstW;

    // The second entry keeps its place at 155 unless the first name reaches too far: a name of 90
    // px ends at 126 and leaves it there, one of 120 px ends at 156 and pushes it to 170.
    const int32_t secondDot = std::max(x + 155, end + 14);
    const int32_t secondW = p.measure(kSecond, 10, false);
    if (secondDot + 15 + secondW <= right) {
        double phase = 0;  // dashed, as its line
        dashedLine(p, secondDot, yb - 21, secondDot + 11, yb - 21, p.colors().orange, 2, phase);
        p.wholeText(secondDot + 15, yb - 31, secondW, 23, kSecond, 10, false, p.colors().muted);
        end = secondDot + 15 + secondW;
    }
    const int32_t timeW = p.measure(kTime, 10, false);
    // A label up to 67 px wide starts 83 px from the card's edge; a wider one moves left so that
    // it still ends at right.
    const int32_t timeX = std::min(x + w - 83, right - timeW);
    if (end + kTextGap <= timeX) p.wholeText(timeX, yb - 31, timeW, 22, kTime, 10, false, p.colors().muted);
}

}  // namespace

// The title, and the scale label on the same line when both fit, else on a
// line of its own under the title, else not at all.
void chartHeading(painter& p, int32_t x, int32_t y, int32_t w, std::string_view title,
                  const std::string* peak) {
    const int32_t right = x + w - 20;
    if (!peak) {
        p.text(x + 20, y + 12, w - 30, 24, title, 15, true, p.colors().text);
        return;
    }
    const int32_t labelW = p.measure(*peak, 10, false);
    const int32_t titleW = p.measure(title, 15, true);
    // Labels up to 115 px wide start at the same place, 135 px from the card's edge, so the
    // heading does not jitter as the scale changes. A label of 130 px starts at 150 instead.
    const int32_t labelX = std::min(x + w - 135, right - labelW);
    if (x + 20 + titleW + kTextGap <= labelX) {
        p.text(x + 20, y + 12, labelX - kTextGap - x - 20, 24, title, 15, true, p.colors().text);
        p.wholeText(labelX, y + 15, labelW, 19, *peak, 10, false, p.colors().muted);
        return;
    }
    p.text(x + 20, y + 12, w - 30, 24, title, 15, true, p.colors().text);
    // Too narrow for one line: the label goes under the title, aligned right, provided it fits
    // between the margins.
    if (labelW <= w - 40) p.wholeText(right - labelW, y + 36, labelW, 16, *peak, 10, false, p.colors().muted);
}

std::string chartSummary(const std::vector<trafficPoint>& points, bool packets) {
    if (points.size() < 2) return "Canlı ağ ölçümleri toplanıyor…";
    double first = 0, second = 0;
    for (const trafficPoint& point : points) {
        const SeriesValues v = seriesOf(point, packets);
        first = std::max(first, v.first);
        second = std::max(second, v.second);
    }
    const std::string count = formatText(" (son %d ölçüm)", int(std::min<size_t>(points.size(), INT32_MAX)));
    if (packets)
        return formatText("Alınan en çok %.0f paket/sn, gönderilen en çok %.0f paket/sn", first, second) + count;
    return formatText("İndirme en çok %.2f Mbps, yükleme en çok %.2f Mbps", first, second) + count;
}

void dashedLine(painter& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2, ColorRef colour, int32_t width,
                double& phase) {
    constexpr double kDash = 7, kPeriod = 11;  // 7 drawn, 4 left out
    const double dx = x2 - x1, dy = y2 - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) return;
    for (double at = 0; at < length;) {
        const double inPeriod = std::fmod(phase + at, kPeriod);
        const double step = std::min(length - at, inPeriod < kDash ? kDash - inPeriod : kPeriod - inPeriod);
        if (inPeriod < kDash) {
            const double a = at / length, b = (at + step) / length;
            p.line(x1 + int32_t(std::lround(dx * a)), y1 + int32_t(std::lround(dy * a)),
                   x1 + int32_t(std::lround(dx * b)), y1 + int32_t(std::lround(dy * b)), colour, width);
        }
        at += step;
    }
    phase = std::fmod(phase + length, kPeriod);
}

void chart(painter& p, DesktopState& ui, int32_t x, int32_t y, int32_t w, int32_t h,
           const std::vector<trafficPoint>& points, std::string_view title) {
    if (w < 130 || h < 100) return;
    const bool packets = title == kPacketChartTitle;
    Element summary;
    summary.role = Role::chart;
    summary.name = std::string(title);
    summary.value = chartSummary(points, packets);
    summary.rect = {x, y, w, h};
    ui.elements.add(std::move(summary));
    p.round(x, y, w, h, 18, p.colors().card);
    const int32_t ph = h - 81;
    for (int32_t k = 0; k <= 4; ++k) {
        const int32_t gy = y + 52 + (ph * k) / 4;
        p.line(x + 24, gy, x + w - 21, gy, p.colors().grid, 1);
    }
    const int32_t n = int32_t(std::min<size_t>(points.size(), INT32_MAX));
    if (n < 2) {
        chartHeading(p, x, y, w, title, nullptr);
        p.text(x + 34, y + ph / 2 + 37, w - 65, 35, "Canlı ağ ölçümleri toplanıyor…", 13, false,
               p.colors().muted);
        return;
    }
    double peak = 0;
    for (const trafficPoint& point : points) {
        const SeriesValues v = seriesOf(point, packets);
        peak = std::max({peak, v.first, v.second});
    }
    const double scale = peak == 0 ? 1.15 : 1.15 * peak;
    const std::string scaleLabel =
        formatText("Ölçek 0–%.1f %s", scale, packets ? "paket/sn" : "Mbps");
    chartHeading(p, x, y, w, title, &scaleLabel);

    const int32_t baseline = y + h - 29;
    const auto py = [&](double v) {
        return baseline - truncToInt32(std::min(double(ph), v / scale * ph));
    };
    const auto px = [&](int32_t i) { return x + 24 + ((w - 45) * i) / (n - 1); };
    double phase = 0;
    for (int32_t i = 1; i < n; ++i) {
        const SeriesValues a = seriesOf(points[size_t(i) - 1], packets);
        const SeriesValues b = seriesOf(points[size_t(i)], packets);
        const int32_t x1 = px(i - 1), x2 = px(i);
        p.line(x1, py(a.first), x2, py(b.first), p.colors().accent, 3);
        dashedLine(p, x1, py(a.second), x2, py(b.second), p.colors().orange, 2, phase);
    }

    chartLegend(p, x, w, y + h);
}

void graphBars(painter& p, DesktopState& ui, int32_t x, int32_t y, int32_t w, int32_t h,
               const std::vector<Adapter>& adapters, AdapterSelection selection) {
    constexpr std::string_view kTitle = "Adaptör trafik payı";
    p.round(x, y, w, h, 18, p.colors().card);
    // A narrow card says it shorter rather than cut.
    drawFittingLine(p, x + 19, y + 13, w - 36, 32, {std::string(kTitle), "Trafik payı"}, 16, true, p.colors().text);
    Element list;
    list.key = "list:" + std::string(kTitle);
    list.role = Role::list;
    list.name = std::string(kTitle);
    list.rect = {x, y, w, h};
    const std::string listKey = ui.elements.add(std::move(list)).key;
    double total = 0;
    for (const Adapter& a : adapters) total += a.UpMbps + a.DownMbps;

    int32_t ry = y + 58;
    int drawn = 0;
    for (const Adapter& a : adapters) {
        if (a.Name.empty()) continue;
        const double v = a.UpMbps + a.DownMbps;
        const bool selected = selection == AdapterSelection::shown && a.Name == ui.selectedAdapter;
        if (selected)
            p.round(x + 9, ry - 3, w - 18, 62, 8, p.colors().highlight);
        // The name ends where the rate's line begins.
        p.text(x + 18, ry, w - 38, 20, a.Name, 12, true, p.colors().text);
        const std::string rate = formatText("%.2f Mbps", v);
        drawFigure(p, x + w - 115, ry + 20, 100, 18, rate, 10, 8, false, p.colors().muted);
        p.round(x + 19, ry + 43, w - 39, 9, 5, p.colors().barTrack);
        if (total > 0) {
            const int32_t fw = truncToInt32(double(w - 39) * v / total);
            if (fw > 0) p.round(x + 19, ry + 43, fw, 9, 5, p.colors().accent);
        }
        Element row;
        row.role = Role::listItem;
        row.name = a.Name;
        row.value = rate;
        row.rect = {x + 10, ry - 2, w - 20, 62};
        row.command = SelectAdapter{a.Name};
        row.selected = selected;
        row.list = listKey;
        ui.elements.add(std::move(row));
        ++drawn;
        if (ry + 134 > y + h || drawn == 5) break;
        ry += 69;
    }
    if (drawn == 0) {
        constexpr std::string_view kWaiting = "Windows adaptör bilgileri toplanıyor…";
        p.text(x + 17, y + 65, w - 35, 55, kWaiting, 11, false, p.colors().muted);
        addText(ui.elements, std::string(kWaiting), "", {x + 17, y + 65, w - 35, 55});
    }
}

}  // namespace vuko
