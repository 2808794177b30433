// Tabs 2 to 5: Windows information, network tests, reports and settings.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/frame_data.hpp"

namespace vuko {

// The tests page's two edit boxes, inside its first card; logical pixels.
constexpr PixelRect targetBoxRect(const PixelRect& page) {
    return {page.x + 20, 207, std::max(page.w - 314, 170), 30};
}
constexpr PixelRect portBoxRect(const PixelRect& page) { return {page.x + 20, 263, 200, 26}; }

void windowsInfoPage(const FrameContext& f);
void networkTestsPage(const FrameContext& f);
void reportsPage(const FrameContext& f);
void settingsPage(const FrameContext& f);

// The text the tests page shows: the running note, the last output or the
// hint, split at line feeds, each line as displayLine makes it (tabs
// expanded, control characters left out).
std::vector<std::string> testOutputLines(bool running, std::string_view output);

}  // namespace vuko
