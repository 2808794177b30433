// The data-quota form's commands: "open", "adapter:<name>" (empty: all
// adapters), "save" and "close", as handleUi hands them on after "quota:".
#pragma once

#include <string_view>

#include "core/app.hpp"
#include "desktop/commands.hpp"
#include "desktop/desktop_state.hpp"

namespace vuko {

// On the window's thread, without uiMu held.
void quotaCommand(std::string_view name, DesktopState& ui, App& app, UiServices& services);

}  // namespace vuko
