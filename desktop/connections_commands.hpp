// The connections page's commands: a row clicked, the list copied, the
// list scrolled by the mouse wheel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/commands.hpp"

namespace vuko {

// True when name was one of the page's commands, carried out.
bool connectionsCommand(std::string_view name, DesktopState& ui, UiServices& s);

// The command for a turn of the mouse wheel over the page (delta as
// WM_MOUSEWHEEL gives it: 120 per notch, positive away from the user), or
// none while the turns kept in pending make less than a row: touchpads
// send small steps that add up.
std::optional<std::string> wheelCommand(int32_t& pending, int32_t delta);

}  // namespace vuko
