#include "desktop/edit_boxes_windows.hpp"

#include <mutex>

#include "desktop/desktop_state_windows.hpp"
#include "desktop/dpi_windows.hpp"
#include "desktop/edit_box_names_windows.hpp"
#include "desktop/frame_data.hpp"

namespace vuko {

namespace {

constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;  // 0x50800080

HWND boxWindow(DesktopState& ui, EditBox box) {
    std::lock_guard lock(ui.uiMu);
    return asWindow(ui.editBoxes.of(box));
}

}  // namespace

EditBoxWindows createEditBoxes(DesktopState& ui, HWND window, HMODULE module) {
    const DpiScale scale(windowDpi(window));
    PixelRect page;
    {
        std::lock_guard lock(ui.uiMu);
        page = pageRect(ui.clientWidth, ui.clientHeight);
    }
    EditBoxWindows made;
    for (const EditBoxRow& row : editBoxRows()) {
        const PixelRect r = scale.rect(row.place(page));
        const HWND box = CreateWindowExW(0, L"EDIT", u16(row.firstText).get(), kEditStyle, r.x, r.y, r.w, r.h,
                                         window, nullptr, module, nullptr);
        nameEditBox(box, row.label);
        made.adopt(row.box, asWindowHandle(box));
    }
    {
        std::lock_guard lock(ui.uiMu);
        ui.editBoxes = made;
    }
    return made;
}

std::string editBoxText(DesktopState& ui, EditBox box) {
    return textControl(asWindowHandle(boxWindow(ui, box)));
}

void setEditBoxText(DesktopState& ui, EditBox box, std::string_view text) {
    SetWindowTextW(boxWindow(ui, box), u16(text).get());
}

void focusEditBox(DesktopState& ui, EditBox box) {
    const HWND window = boxWindow(ui, box);
    SetFocus(window);
    SendMessageW(window, EM_SETSEL, 0, -1);
}

}  // namespace vuko
