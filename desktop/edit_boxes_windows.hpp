// The edit boxes as windows, made from their rows (desktop/edit_boxes):
// made after the first frame, named after their labels, in the UI font.
#pragma once

#include <string>
#include <string_view>

#include "core/win32_windows.hpp"
#include "desktop/desktop_state.hpp"

namespace vuko {

// The edit boxes' font: the dashboard's UI font at the window's DPI, made
// again when the DPI changes and never shared between two DPIs.
class editBoxFont {
public:
    editBoxFont() = default;
    editBoxFont(const editBoxFont&) = delete;
    editBoxFont& operator=(const editBoxFont&) = delete;
    ~editBoxFont();

    void apply(int32_t dpi, const EditBoxWindows& boxes);

private:
    HFONT font_ = nullptr;
    int32_t dpi_ = 0;
};

// One box for each row, a child of window, then shown or hidden as the
// state asks (controlsVisibility). The window's thread, uiMu not held.
void createEditBoxes(DesktopState& ui, HWND window, HMODULE module, editBoxFont& font);

// Any thread; uiMu not held.
std::string editBoxText(DesktopState& ui, EditBox box);
void setEditBoxText(DesktopState& ui, EditBox box, std::string_view text);
// The keys go to the box, its text selected to be typed over.
void focusEditBox(DesktopState& ui, EditBox box);

}  // namespace vuko
