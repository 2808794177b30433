// The last 24 hours as one coloured strip: each pixel column the worst of
// the minutes it covers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/desktop_state.hpp"
#include "desktop/painter.hpp"
#include "quality/quality.hpp"

namespace vuko {

// The worst state of each column's minutes, oldest first: outage over
// degraded over good over nothing measured.
std::vector<quality::MinuteState> timelineColumns(
    const std::array<quality::MinuteState, quality::kTimelineMinutes>& minutes, int32_t columns);

// "Kesinti 12 dk, sorunlu 30 dk, ölçüm yok 2 sa 10 dk" for a reader.
std::string timelineSummary(const std::array<quality::MinuteState, quality::kTimelineMinutes>& minutes);

void qualityTimeline(painter& p, DesktopState& ui, const PixelRect& r, const quality::QualityView& view);

}  // namespace vuko
