// Whether Windows is in high contrast, and the system colours the dashboard
// then paints with; read at start and again when the settings change.
#pragma once

#include "desktop/desktop_state.hpp"

namespace vuko {

// Stores the mode and the colours in ui under uiMu; true when they changed.
bool readSystemColors(DesktopState& ui);

}  // namespace vuko
