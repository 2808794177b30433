#include "desktop/desktop_state.hpp"

#include <utility>

namespace vuko {

void setStatus(DesktopState& ui, std::string text) {
    std::lock_guard lock(ui.uiMu);
    ui.statusText = std::move(text);
}

}  // namespace vuko
