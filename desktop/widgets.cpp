#include "desktop/widgets.hpp"

#include <algorithm>

#include "desktop/palette.hpp"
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
    p.text(x + 17, y + 41, w - 32, 38, value, 26, true, colorText);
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

}  // namespace

void chart(painter& p, int32_t x, int32_t y, int32_t w, int32_t h,
           const std::vector<trafficPoint>& points, std::string_view title) {
    if (w < 130 || h < 100) return;
    p.round(x, y, w, h, 18, colorCard);
    p.text(x + 20, y + 12, w - 30, 24, title, 15, true, colorText);
    const int32_t ph = h - 81;
    for (int32_t k = 0; k <= 4; ++k) {
        const int32_t gy = y + 52 + (ph * k) / 4;
        p.line(x + 24, gy, x + w - 21, gy, colorGrid, 1);
    }
    const int32_t n = int32_t(std::min<size_t>(points.size(), INT32_MAX));
    if (n < 2) {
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
    p.text(x + w - 135, y + 15, 115, 19,
           formatText("Tepe %.1f %s", scale, packets ? "paket/sn" : "Mbps"), 10, false, colorMuted);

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

    const int32_t yb = y + h;
    p.round(x + 20, yb - 23, 10, 5, 3, colorAccent);
    p.text(x + 36, yb - 31, 105, 23, "İndirme / Alınan", 10, false, colorMuted);
    p.round(x + 155, yb - 23, 10, 5, 3, colorOrange);
    p.text(x + 170, yb - 31, 125, 23, "Yükleme / Gönderilen", 10, false, colorMuted);
    p.text(x + w - 83, yb - 31, 67, 22, "4 sn", 10, false, colorMuted);
}

void graphBars(painter& p, DesktopState& ui, int32_t x, int32_t y, int32_t w, int32_t h,
               const std::vector<Adapter>& adapters) {
    p.round(x, y, w, h, 18, colorCard);
    p.text(x + 19, y + 13, w - 36, 32, "Adaptör trafik payı", 16, true, colorText);
    double total = 0;
    for (const Adapter& a : adapters) total += a.UpMbps + a.DownMbps;

    int32_t ry = y + 58;
    int drawn = 0;
    for (const Adapter& a : adapters) {
        if (a.Name.empty()) continue;
        const double v = a.UpMbps + a.DownMbps;
        if (ui.activeTab == 1 && a.Name == ui.selectedAdapter)
            p.round(x + 9, ry - 3, w - 18, 62, 8, colorHighlight);
        p.text(x + 18, ry, w - 38, 23, a.Name, 12, true, colorText);
        p.text(x + w - 115, ry + 20, 100, 18, formatText("%.2f Mbps", v), 10, false, colorMuted);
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
