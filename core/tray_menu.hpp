// The tray menu's items as the menu spells them. The window and the
// installer quote them when they tell the user where to click.
#pragma once

#include <string_view>

namespace vuko {

inline constexpr std::string_view kTrayOpenItem = "Paneli aç";
inline constexpr std::string_view kTrayAuditItem = "Tam sistem denetimi";
inline constexpr std::string_view kTrayExitItem = "Programdan çık";

}  // namespace vuko
