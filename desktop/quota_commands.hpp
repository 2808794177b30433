// The data-quota form's commands: open it, choose its adapter, save what
// was typed, close it.
#pragma once

#include <string>

#include "core/app.hpp"
#include "desktop/desktop_state.hpp"
#include "desktop/ui_services.hpp"

namespace vuko {

// On the window's thread, without uiMu held.
void openQuotaForm(DesktopState& ui, App& app, UiServices& s);
void closeQuotaForm(DesktopState& ui, UiServices& s);
// A wrong entry is said beside its box and nothing is saved.
void saveQuotaForm(DesktopState& ui, App& app, UiServices& s);
// Empty: all adapters.
void chooseQuotaAdapter(const std::string& adapter, DesktopState& ui, UiServices& s);

}  // namespace vuko
