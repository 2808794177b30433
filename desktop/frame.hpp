// One complete dashboard frame: header, sidebar, footer, the active page and
// the status banner. Rebuilds the hit list while painting, and puts a failed
// audit not yet told into the banner of the frame that shows it.
#pragma once

#include <cstdint>

#include "desktop/desktop_state.hpp"
#include "desktop/painter.hpp"

namespace vuko {

struct App;

inline constexpr int32_t kMinClientWidth = 770;
inline constexpr int32_t kMinClientHeight = 580;
// The header's program icon, in logical pixels.
inline constexpr int32_t kHeaderIconSize = 48;
// Sidebar tabs; the last one is the data-usage page.
inline constexpr int32_t kTabCount = 7;
inline constexpr int32_t kUsageTab = 6;

// Must be called with ui.uiMu held; takes app.mu for reading only while
// copying. headerIcon is the program icon at the header's size (0 paints the monogram).
void drawScreen(painter& p, int32_t W, int32_t H, DesktopState& ui, const App& app,
                iconHandle headerIcon);

}  // namespace vuko
