// The connections page's commands: a row chosen, the list copied, the list
// scrolled by the mouse wheel or the keyboard.
#pragma once

#include <cstdint>
#include <optional>

#include "desktop/command.hpp"
#include "desktop/connections_page.hpp"
#include "desktop/desktop_state.hpp"
#include "desktop/ui_services.hpp"

namespace vuko {

// On the window's thread, without uiMu held.
void selectConnection(uint32_t pid, DesktopState& ui, UiServices& s);
void scrollConnections(int32_t rows, DesktopState& ui, UiServices& s);
void copyConnections(DesktopState& ui, UiServices& s);

}  // namespace vuko
