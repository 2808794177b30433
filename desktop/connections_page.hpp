// The connections page: which program holds which network endpoint.
#pragma once

#include <cstdint>
#include <string_view>

#include "desktop/frame_data.hpp"

namespace vuko {

// The program list's key among the frame's elements.
inline constexpr std::string_view kConnectionsListKey = "list:connections";

void connectionsPage(const frameContext& f);

// Rows the list can show at this client height, with or without details.
int32_t connectionRowsShown(int32_t H, bool details);

}  // namespace vuko
