// Tabs 0 and 1: the overview and the network-traffic page.
#pragma once

#include <string_view>
#include <vector>

#include "collect/traffic.hpp"
#include "desktop/frame_data.hpp"

namespace vuko {

void overviewPage(const FrameContext& f);
void trafficPage(const FrameContext& f);

// The selected adapter's own points, oldest first; history points without an
// entry for it are left out.
std::vector<trafficPoint> adapterPoints(const std::vector<trafficPoint>& history,
                                        std::string_view name);

}  // namespace vuko
