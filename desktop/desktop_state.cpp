#include "desktop/desktop_state.hpp"

#include <utility>

namespace vuko {

bool uiButton::contains(int32_t px, int32_t py) const {
    // 64-bit sums: a target reaching past INT32_MAX must not wrap around.
    return x <= px && int64_t(px) < int64_t(x) + w && y <= py && int64_t(py) < int64_t(y) + h;
}

void DesktopState::click(std::string name, int32_t x, int32_t y, int32_t w, int32_t h) {
    buttons.push_back(uiButton{std::move(name), x, y, w, h});
}

const uiButton* DesktopState::hit(int32_t px, int32_t py) const {
    for (const uiButton& b : buttons)
        if (b.contains(px, py)) return &b;
    return nullptr;
}

DesktopState& desktopState() {
    static DesktopState state;
    return state;
}

void setStatus(DesktopState& ui, std::string text) {
    std::lock_guard lock(ui.uiMu);
    ui.statusText = std::move(text);
}

}  // namespace vuko
