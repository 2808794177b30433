// The edit boxes as windows, made from their rows (desktop/edit_boxes),
// and their texts.
#pragma once

#include <string>
#include <string_view>

#include "core/win32_windows.hpp"
#include "desktop/desktop_state.hpp"

namespace vuko {

// One box for each row, a child of window, named after its label; the
// window's thread, uiMu not held. The boxes made.
EditBoxWindows createEditBoxes(DesktopState& ui, HWND window, HMODULE module);

// Any thread; uiMu not held.
std::string editBoxText(DesktopState& ui, EditBox box);
void setEditBoxText(DesktopState& ui, EditBox box, std::string_view text);
// The keys go to the box, its text selected to be typed over.
void focusEditBox(DesktopState& ui, EditBox box);

}  // namespace vuko
