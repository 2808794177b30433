// Tab 6: data usage by day and month.
#pragma once

#include "desktop/frame_data.hpp"

namespace vuko {

// Where the charts start; the quota form takes their place.
inline constexpr int32_t kUsageChartsTop = 286;

void usagePage(const frameContext& f);

}  // namespace vuko
