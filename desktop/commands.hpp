// What a command does: the same for a click, a key and a screen reader's
// default action.
#pragma once

#include <string>

#include "core/app.hpp"
#include "desktop/command.hpp"
#include "desktop/desktop_state.hpp"
#include "desktop/ui_services.hpp"

namespace vuko {

// Carries out one command on the window's thread, without uiMu held.
void handleUi(const Command& command, DesktopState& ui, App& app, UiServices& services);

// The end of a network test: the output replaces "Test çalışıyor…".
void finishNetworkTest(DesktopState& ui, std::string output);

}  // namespace vuko
