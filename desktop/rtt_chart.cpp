/*
 * Draws the last hour of both probe targets in one card, on a common scale taken from the larger
 * peak of the two. The points are first averaged into pixel columns, then neighbouring columns are
 * joined where both have a mean. When no positive round trip exists, the drawing ends after the
 * grid, the heading and a short message.
 */
#include "desktop/rtt_chart.hpp"

#include <algorithm>

#include "desktop/palette.hpp"
#include "desktop/text_format.hpp"
#include "desktop/widgets.hpp"
#include "quality/quality_texts.hpp"

namespace vuko {

namespace {

constexpr std::string_view kTitle = "Son 1 saat gecikme (ms)";

std::string seriesSummary(std::string_view name, const quality::RttStats& hour) {
    // Without an average there was no reply to describe, so the maximum is not read either.
    if (!hour.avgMs) return std::string(name) + " yanıt vermedi";
    return std::string(name) + " ortalama " + quality::rttText(hour.avgMs) + ", en çok " +
           quality::rttText(hour.maxMs);
}

void legendEntry(painter& p, int32_t& x, int32_t right, int32_t y, std::string_view text, ColorRef colour,
                 bool dashed) {
    const int32_t w = p.measure(text, 10, false);
    // An entry that would pass the right edge is left out and x stays put, so a shorter one after
    // it can still take the place. Otherwise x moves on for the next entry.
    if (x + 15 + w > right) return;
    if (dashed) {
        double phase = 0;
        dashedLine(p, x, y + 10, x + 11, y + 10, colour, 2, phase);
    } else {
        p.round(x, y + 8, 10, 5, 3, colour);
    }
    p.wholeText(x + 15, y, w, 22, text, 10, false, p.colors().muted);
    x += 15 + w + 18;
}

}  // namespace

std::string rttChartSummary(const quality::QualityView& view) {
    using quality::Target;
    return seriesSummary("İnternet", view.targets[quality::targetIndex(Target::internet)].lastHour) + "; " +
           seriesSummary("modem", view.targets[quality::targetIndex(Target::gateway)].lastHour) + " (son 1 saat)";
}

std::vector<std::optional<double>> columnMeans(const std::vector<std::optional<double>>& points, int32_t columns) {
    // The result has one slot per column, or none for zero or negative columns; a slot without a
    // value stays empty rather than becoming 0.
    std::vector<std::optional<double>> out(size_t(std::max(columns, 0)));
    if (points.empty() || columns <= 0) return out;
    std::vector<double> sum(out.size(), 0);
    std::vector<int32_t> count(out.size(), 0);
    for (size_t i = 0; i < points.size(); ++i) {
        if (!points[i]) continue;
        // Spreads the points evenly: six points over three columns land in 0, 0, 1, 1, 2, 2. As i
        // is below points.size(), c stays below the column count.
        const size_t c = i * out.size() / points.size();
        sum[c] += *points[i];
        ++count[c];
    }
    for (size_t c = 0; c < out.size(); ++c)
        if (count[c] > 0) out[c] = sum[c] / count[c];
    return out;
}

void rttChart(painter& p, DesktopState& ui, const PixelRect& r, const quality::QualityView& view) {
    using quality::Target;
    const Palette& c = p.colors();
    p.round(r.x, r.y, r.w, r.h, 18, c.card);
    // Registered before the early return below, so a chart without replies still has its summary.
    addText(ui.elements, std::string(kTitle), rttChartSummary(view), r, Role::chart);

    const auto& internet = view.lastHour[quality::targetIndex(Target::internet)];
    const auto& gateway = view.lastHour[quality::targetIndex(Target::gateway)];
    double peak = 0;
    for (const auto* series : {&internet, &gateway})
        for (const std::optional<double>& v : *series)
            if (v) peak = std::max(peak, *v);
    const int32_t left = r.x + 24, right = r.x + r.w - 21;
    const int32_t top = r.y + 52, baseline = r.y + r.h - 29;
    for (int32_t k = 0; k <= 4; ++k) {
        // Multiplying before dividing puts the line for k = 4 exactly on the baseline, whatever
        // the height.
        const int32_t gy = top + ((baseline - top) * k) / 4;
        p.line(left, gy, right, gy, c.grid, 1);
    }
    // Also keeps a zero scale out of the division in py.
    if (peak <= 0) {
        chartHeading(p, r.x, r.y, r.w, kTitle, nullptr);
        p.text(left + 10, top + 20, right - left - 20, 30, "Henüz yanıt ölçülmedi", 13, false, c.muted);
        return;
    }
    // Leaves headroom above the highest point: a peak of 80 gives a scale of 92, so it sits at
    // about 87% of the plot's height.
    const double scale = 1.15 * peak;
    const std::string scaleLabel = formatText("Ölçek 0–%.0f ms", scale);
    chartHeading(p, r.x, r.y, r.w, kTitle, &scaleLabel);

    const int32_t columns = std::max(right - left, 1);
    const auto py = [&](double v) {
        // Screen y grows downwards, so the height is subtracted from the baseline.
        return baseline - int32_t(std::min(1.0, v / scale) * double(baseline - top));
    };
    const auto drawSeries = [&](const std::vector<std::optional<double>>& points, ColorRef colour, bool dashed) {
        const std::vector<std::optional<double>> means = columnMeans(points, columns);
        // Shared by the whole series, not reset per segment, because a segment is only one pixel
        // wide.
        double phase = 0;
        for (size_t i = 1; i < means.size(); ++i) {
            if (!means[i - 1] || !means[i]) continue;  // a lost probe breaks the line
            const int32_t x1 = left + int32_t(i) - 1, x2 = left + int32_t(i);
            if (dashed)
                dashedLine(p, x1, py(*means[i - 1]), x2, py(*means[i]), colour, 2, phase);
            else
                p.line(x1, py(*means[i - 1]), x2, py(*means[i]), colour, 2);
        }
    };
    drawSeries(internet, c.accent, false);
    drawSeries(gateway, c.orange, true);

    int32_t x = r.x + 20;
    legendEntry(p, x, right, r.y + r.h - 27, "İnternet", c.accent, false);
    legendEntry(p, x, right, r.y + r.h - 27, "Modem", c.orange, true);
}

}  // namespace vuko
