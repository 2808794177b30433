// The last hour's round trips of both probe targets as two lines; a lost
// probe leaves a gap in its line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop/desktop_state.hpp"
#include "desktop/painter.hpp"
#include "quality/quality.hpp"

namespace vuko {

// One line for a reader: "İnternet ortalama 23 ms, en çok 80 ms; modem
// ortalama 2 ms, en çok 9 ms (son 1 saat)".
std::string rttChartSummary(const quality::QualityView& view);

// Each pixel column shows the mean of the round trips that fall in it.
std::vector<std::optional<double>> columnMeans(const std::vector<std::optional<double>>& points, int32_t columns);

void rttChart(painter& p, DesktopState& ui, const PixelRect& r, const quality::QualityView& view);

}  // namespace vuko
