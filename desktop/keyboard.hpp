// The dashboard's keys: which command a key press stands for, or how it
// moves the keyboard focus. The window looks at every key-down meant for it
// or its edit boxes before the focused control sees it.
#pragma once

#include <cstdint>
#include <optional>

#include "desktop/command.hpp"
#include "desktop/edit_boxes.hpp"
#include "desktop/tabs.hpp"

namespace vuko {

// The edit box that has the keys; none: the window itself.
using KeyboardOwner = std::optional<EditBox>;

struct KeyPress {
    uint32_t key = 0;  // Win32 virtual-key code
    bool ctrl = false;
    bool shift = false;
    bool alt = false;  // also set for AltGr, which types characters
    KeyboardOwner focus;
    bool quotaFormShown = false;  // Esc closes it instead of hiding the window
};

// The command a key stands for (Ctrl+1…9, Ctrl+Tab, Esc, Enter in an edit
// box as its row says, Ctrl+C as the page's row says), or none.
std::optional<Command> keyCommand(const KeyPress& k, Tab activeTab);

enum class FocusMove {
    none,
    next,      // Tab
    previous,  // Shift+Tab
    up,        // inside a list, or the previous page on the tab list
    down,
    press,     // Space or Enter: the focused target's command
};

// How a key moves the focus; none for a key that is not about the focus
// (it then goes on to the focused window).
FocusMove focusKeyOf(const KeyPress& k);

}  // namespace vuko
