// Tab 9: connection quality: the state in one sentence, round trip, jitter
// and loss, the last 24 hours, the last hour's round trips and the outages.
#pragma once

#include <cstdint>

#include "desktop/frame_data.hpp"

namespace vuko {

// Rows the outage list shows in a card of this height, its controls taking
// controlsBelow under the title's line.
int32_t outageRowsShown(int32_t cardHeight, int32_t controlsBelow);

void qualityPage(const FrameContext& f);

// The watch's view for the page's frame; before the watch starts (after
// the first frame), the state the settings promise.
PageData copyQualityView(const App& app, const DesktopState& ui, const FrameData& frame);

}  // namespace vuko
