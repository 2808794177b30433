#include "desktop/focus_keys.hpp"

#include "desktop/connections_page.hpp"

namespace vuko {

std::optional<Command> applyFocusKey(FocusMove key, DesktopState& ui) {
    if (key == FocusMove::none) return std::nullopt;
    ui.focus.visible = true;
    if (key == FocusMove::next || key == FocusMove::previous) {
        moveFocus(ui.focus, ui.elements, key == FocusMove::next ? 1 : -1);
        return std::nullopt;
    }
    const Element* current = resolveFocus(ui.focus, ui.elements);
    if (!current) return std::nullopt;
    if (key == FocusMove::press) return current->command;

    const int32_t step = key == FocusMove::down ? 1 : -1;
    if (current->role == Role::pageTab) {
        const SelectTab next{tabAfter(ui.activeTab, step)};
        ui.focus.key = commandKey(next);
        return next;
    }
    if (current->role != Role::listItem || moveInList(ui.focus, ui.elements, step)) return std::nullopt;
    if (current->list != kConnectionsListKey) return std::nullopt;
    // Past the rows shown: the list moves, and the focus stays at its place
    // in it, on the program that comes there.
    ui.focus.key.clear();
    return ScrollConnections{step};
}

}  // namespace vuko
