// One complete dashboard frame: header, sidebar, footer, the active page,
// the status banner and the focus ring. Records the frame's elements (the
// hit list among them) while painting, and puts a failed audit not yet told
// into the banner of the frame that shows it.
#pragma once

#include <cstdint>

#include "desktop/desktop_state.hpp"
#include "desktop/painter.hpp"
#include "desktop/tabs.hpp"

namespace vuko {

struct App;

inline constexpr int32_t kMinClientWidth = 770;
inline constexpr int32_t kMinClientHeight = 580;
// The header's program icon, in logical pixels.
inline constexpr int32_t kHeaderIconSize = 48;

// The sidebar's tab rows: their pitch keeps 59 logical pixels where the
// client height allows, and closes up evenly, not below 48, where it does
// not, so nine fit at 580 with a gap of 4. Tabs are 44 tall, the shown
// tab's marker centred on its row.
inline constexpr int32_t kTabTop = 144;
inline constexpr int32_t kTabHeight = 44;
inline constexpr int32_t kTabMarkHeight = 30;
int32_t tabPitch(int32_t H);
inline int32_t tabTop(int32_t tab, int32_t H) { return kTabTop + tabPitch(H) * tab; }

// Must be called with ui.uiMu held; takes app.mu for reading only while
// copying. Paints with p's palette. headerIcon is the program icon at the header's size (0 paints the monogram).
void drawScreen(painter& p, int32_t W, int32_t H, DesktopState& ui, const App& app,
                IconHandle headerIcon);

}  // namespace vuko
