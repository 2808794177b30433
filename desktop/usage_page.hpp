// Tab 6: data usage by day and month.
#pragma once

#include "desktop/frame_data.hpp"

namespace vuko {

// Where the charts start; the quota form takes their place.
inline constexpr int32_t kUsageChartsTop = 286;

void usagePage(const FrameContext& f);

// The page's figures for a frame whose common part is copied: the days
// read under the App's reader lock, for the frame's own day and settings.
PageData copyUsageFigures(const App& app, const DesktopState& ui, const FrameData& frame);

}  // namespace vuko
