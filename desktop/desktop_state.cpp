/*
 * Finds the edit box that a window handle belongs to and sets the status text.
 */
#include "desktop/desktop_state.hpp"

#include <utility>

namespace vuko {

std::optional<EditBox> EditBoxWindows::boxOf(WindowHandle window) const {
    // Boxes not made yet hold 0 as well, so 0 would match the first of them.
    if (window == 0) return std::nullopt;
    for (size_t i = 0; i < windows_.size(); ++i)
        if (windows_[i] == window) return static_cast<EditBox>(i);
    return std::nullopt;
}

void setStatus(DesktopState& ui, std::string text) {
    std::lock_guard lock(ui.uiMu);
    ui.statusText = std::move(text);
}

}  // namespace vuko
