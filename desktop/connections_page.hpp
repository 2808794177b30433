// The connections page: which program holds which network endpoint.
#pragma once

#include <cstdint>
#include <string_view>

#include "desktop/frame_data.hpp"

namespace vuko {

inline constexpr std::string_view kConnectionCommand = "connection:";  // + pid
inline constexpr std::string_view kCopyConnectionsCommand = "connections:copy";
inline constexpr std::string_view kScrollConnectionsCommand = "connections:scroll:";  // + rows, signed

void connectionsPage(const frameContext& f);

// Rows the list can show at this client height, with or without details.
int32_t connectionRowsShown(int32_t H, bool details);

}  // namespace vuko
