// The connections page: which program holds which network endpoint.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "desktop/command.hpp"
#include "desktop/frame_data.hpp"

namespace vuko {

// The program list's key among the frame's elements.
inline constexpr std::string_view kConnectionsListKey = "list:connections";

void connectionsPage(const FrameContext& f);

// Rows the list can show at this client height, with or without details.
int32_t connectionRowsShown(int32_t H, bool details);

// The command for a turn of the mouse wheel over the page (delta as
// WM_MOUSEWHEEL gives it: 120 per notch, positive away from the user), or
// none while the turns kept in pending make less than a row: touchpads
// send small steps that add up.
std::optional<Command> wheelCommand(int32_t& pending, int32_t delta);

}  // namespace vuko
