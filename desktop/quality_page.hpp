// Tab 9: connection quality: the state in one sentence, round trip, jitter
// and loss, the last 24 hours, the last hour's round trips and the outages.
#pragma once

#include <cstdint>

#include "desktop/frame_data.hpp"

namespace vuko {

// Rows the outage list shows in a card of this height.
int32_t outageRowsShown(int32_t cardHeight, bool twoHeaderLines);

void qualityPage(const frameContext& f);

}  // namespace vuko
