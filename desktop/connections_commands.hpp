// The connections page's commands: a row chosen, the list copied, the list
// scrolled by the mouse wheel or the keyboard.
#pragma once

#include <cstdint>
#include <optional>

#include "desktop/command.hpp"
#include "desktop/desktop_state.hpp"
#include "desktop/ui_services.hpp"

namespace vuko {

// On the window's thread, without uiMu held.
void selectConnection(uint32_t pid, DesktopState& ui, UiServices& s);
void scrollConnections(int32_t rows, DesktopState& ui, UiServices& s);
void copyConnections(DesktopState& ui, UiServices& s);

// The command for a turn of the mouse wheel over the page (delta as
// WM_MOUSEWHEEL gives it: 120 per notch, positive away from the user), or
// none while the turns kept in pending make less than a row: touchpads
// send small steps that add up.
std::optional<Command> wheelCommand(int32_t& pending, int32_t delta);

}  // namespace vuko
