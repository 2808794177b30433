#include "desktop/widgets.hpp"

#include <algorithm>

#include "desktop/palette.hpp"
#include "desktop/text_fit.hpp"
#include "desktop/text_format.hpp"
#include "reports/fields.hpp"

namespace vuko {

void button(painter& p, DesktopState& ui, std::string name, std::string_view label, int32_t x,
            int32_t y, int32_t w, int32_t h, colorRef colour) {
    p.round(x, y, w, h, 12, colour);
    p.text(x + 11, y, w - 22, h, label, 13, true, colorCard);
    ui.click(std::move(name), x, y, w, h);
}

void miniMetric(painter& p, int32_t x, int32_t y, int32_t w, std::string_view label,
                std::string_view value, colorRef colour, std::string_view sub) {
    p.round(x, y, w, 107, 16, colorCard);
    p.round(x + 17, y + 19, 5, 21, 3, colour);
    p.text(x + 31, y + 12, w - 44, 25, label, 13, false, colorMuted);
    // One pixel lower than the note's top, so the two never meet.
    drawFigure(p, x + 17, y + 41, w - 32, 37, value, 26, 16, true, colorText);
    if (!sub.empty()) p.text(x + 17, y + 78, w - 32, 22, sub, 11, false, colorMuted);
}

void sectionTitle(painter& p, int32_t x, int32_t y, int32_t w, std::string_view title,
                  std::string_view sub) {
    p.text(x, y, w, 28, title, 19, true, colorText);
    if (!sub.empty()) p.text(x, y + 28, w, 22, sub, 12, false, colorMuted);
}

void detailLine(painter& p, int32_t x, int32_t y, int32_t w, std::string_view label,
                std::string_view value) {
    if (!validValue(value)) return;
    const int32_t q = w / 3;
    p.text(x, y, q, 29, label, 12, false, colorMuted);
    // The value width comes from 2·w, not 2·q: it reaches 8 px short of the
    // line's end.
    p.text(x + q, y, (2 * w) / 3 - 8, 29, value, 12, true, colorText);
    p.line(x, y + 32, x + w, y + 32, colorLine, 1);
}

namespace {

struct seriesValues {
    double first;
    double second;
};

seriesValues seriesOf(const trafficPoint& point, bool packets) {
    return packets ? seriesValues{point.rx, point.tx} : seriesValues{point.down, point.up};
}

constexpr int32_t kTextGap = 10;  // between two texts on one line

// The title, and the scale label on the same line when both fit, else on a
// line of its own under the title, else not at all.
void chartHeading(painter& p, int32_t x, int32_t y, int32_t w, std::string_view title,
                  const std::string* peak) {
    const int32_t right = x + w - 20;
    if (!peak) {
        p.text(x + 20, y + 12, w - 30, 24, title, 15, true, colorText);
        return;
    }
    const int32_t labelW = p.measure(*peak, 10, false);
    const int32_t titleW = p.measure(title, 15, true);
    const int32_t labelX = std::min(x + w - 135, right - labelW);
    if (x + 20 + titleW + kTextGap <= labelX) {
        p.text(x + 20, y + 12, labelX - kTextGap - x - 20, 24, title, 15, true, colorText);
        p.wholeText(labelX, y + 15, labelW, 19, *peak, 10, false, colorMuted);
        return;
    }
    p.text(x + 20, y + 12, w - 30, 24, title, 15, true, colorText);
    if (labelW <= w - 40) p.wholeText(right - labelW, y + 36, labelW, 16, *peak, 10, false, colorMuted);
}

// The legend along the bottom: the two series, then the time label. What
// does not fit is left out, the time label first.
void chartLegend(painter& p, int32_t x, int32_t w, int32_t yb) {
    constexpr std::string_view kFirst = "İndirme / Alınan", kSecond = "Yükleme / Gönderilen",
                               kTime = "4 sn";
    const int32_t right = x + w - 16;
    const int32_t firstW = p.measure(kFirst, 10, false);
    if (x + 36 + firstW > right) return;
    p.round(x + 20, yb - 23, 10, 5, 3, colorAccent);
    p.wholeText(x + 36, yb - 31, firstW, 23, kFirst, 10, false, colorMuted);
    int32_t end = x + 36 + firstW;

    const int32_t secondDot = std::max(x + 155, end + 14);
    const int32_t secondW = p.measure(kSecond, 10, false);
    if (secondDot + 15 + secondW <= right) {
        p.round(secondDot, yb - 23, 10, 5, 3, colorOrange);
        p.wholeText(secondDot + 15, yb - 31, secondW, 23, kSecond, 10, false, colorMuted);
        end = secondDot + 15 + secondW;
    }
    const int32_t timeW = p.measure(kTime, 10, false);
    const int32_t timeX = std::min(x + w - 83, right - timeW);
    if (end + kTextGap <= timeX) p.wholeText(timeX, yb - 31, timeW, 22, kTime, 10, false, colorMuted);
}

}  // namespace

void chart(painter& p, int32_t x, int32_t y, int32_t w, int32_t h,
           const std::vector<trafficPoint>& points, std::string_view title) {
    if (w < 130 || h < 100) return;
    p.round(x, y, w, h, 18, colorCard);
    const int32_t ph = h - 81;
    for (int32_t k = 0; k <= 4; ++k) {
        const int32_t gy = y + 52 + (ph * k) / 4;
        p.line(x + 24, gy, x + w - 21, gy, colorGrid, 1);
    }
    const int32_t n = int32_t(std::min<size_t>(points.size(), INT32_MAX));
    if (n < 2) {
        chartHeading(p, x, y, w, title, nullptr);
        p.text(x + 34, y + ph / 2 + 37, w - 65, 35, "Canlı ağ ölçümleri toplanıyor…", 13, false,
               colorMuted);
        return;
    }
    const bool packets = title == kPacketChartTitle;
    double peak = 0;
    for (const trafficPoint& point : points) {
        const seriesValues v = seriesOf(point, packets);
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
    for (int32_t i = 1; i < n; ++i) {
        const seriesValues a = seriesOf(points[size_t(i) - 1], packets);
        const seriesValues b = seriesOf(points[size_t(i)], packets);
        const int32_t x1 = px(i - 1), x2 = px(i);
        p.line(x1, py(a.first), x2, py(b.first), colorAccent, 3);
        p.line(x1, py(a.second), x2, py(b.second), colorOrange, 2);
    }

    chartLegend(p, x, w, y + h);
}

void graphBars(painter& p, DesktopState& ui, int32_t x, int32_t y, int32_t w, int32_t h,
               const std::vector<Adapter>& adapters) {
    p.round(x, y, w, h, 18, colorCard);
    // A narrow card says it shorter rather than cut.
    drawFittingLine(p, x + 19, y + 13, w - 36, 32, {"Adaptör trafik payı", "Trafik payı"}, 16, true, colorText);
    double total = 0;
    for (const Adapter& a : adapters) total += a.UpMbps + a.DownMbps;

    int32_t ry = y + 58;
    int drawn = 0;
    for (const Adapter& a : adapters) {
        if (a.Name.empty()) continue;
        const double v = a.UpMbps + a.DownMbps;
        if (ui.activeTab == 1 && a.Name == ui.selectedAdapter)
            p.round(x + 9, ry - 3, w - 18, 62, 8, colorHighlight);
        // The name ends where the rate's line begins.
        p.text(x + 18, ry, w - 38, 20, a.Name, 12, true, colorText);
        drawFigure(p, x + w - 115, ry + 20, 100, 18, formatText("%.2f Mbps", v), 10, 8, false,
                   colorMuted);
        p.round(x + 19, ry + 43, w - 39, 9, 5, colorBarTrack);
        if (total > 0) {
            const int32_t fw = truncToInt32(double(w - 39) * v / total);
            if (fw > 0) p.round(x + 19, ry + 43, fw, 9, 5, colorAccent);
        }
        ui.click("adapter:" + a.Name, x + 10, ry - 2, w - 20, 62);
        ++drawn;
        if (ry + 134 > y + h || drawn == 5) break;
        ry += 69;
    }
    if (drawn == 0)
        p.text(x + 17, y + 65, w - 35, 55, "Windows adaptör bilgileri toplanıyor…", 11, false,
               colorMuted);
}

}  // namespace vuko
