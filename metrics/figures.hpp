// The endpoint's figures, taken from what the program already holds.
#pragma once

#include <optional>
#include <string_view>

#include "core/app.hpp"
#include "core/zoned_time.hpp"
#include "metrics/exposition.hpp"
#include "quality/quality.hpp"

namespace vuko {

// Copies the figures from app under its reader lock: the live record, the
// data-usage days and quota as of `now` (local), the bytes moved since the
// start, the latest audit and the comparison of the last two. Costs no
// reading of its own.
MetricsFigures metricsFigures(const App& app, const ZonedTime& now);

// The connection-quality watch's figures; none while it is off.
std::optional<QualityMetrics> qualityMetrics(const quality::QualityView& view);

// "1 Gbps", "2.5 Gbps", "100 Mbps", "10 Kbps", "9600 bps" as bits per second.
std::optional<double> linkSpeedBits(std::string_view text);

}  // namespace vuko
