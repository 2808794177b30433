// What the focus keys do to the dashboard: move the focus, or run the
// command of what has it.
#pragma once

#include <optional>

#include "desktop/command.hpp"
#include "desktop/desktop_state.hpp"
#include "desktop/keyboard.hpp"

namespace vuko {

// uiMu held. Moves ui.focus as the key says, from then on showing it; the
// command the key runs, if any (Up and Down on the tab list select the page
// at once; at the end of the connections list they scroll it).
std::optional<Command> applyFocusKey(FocusMove key, DesktopState& ui);

}  // namespace vuko
