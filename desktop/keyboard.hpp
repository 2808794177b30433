// The dashboard's keys: which command a key press stands for. The window
// looks at every key-down meant for it or its edit boxes before the focused
// control sees it.
#pragma once

#include <cstdint>
#include <string>

namespace vuko {

enum class keyFocus { window, targetBox, portBox, quotaLimitBox, quotaStartDayBox };

struct keyPress {
    uint32_t key = 0;  // Win32 virtual-key code
    bool ctrl = false;
    bool shift = false;
    bool alt = false;  // also set for AltGr, which types characters
    keyFocus focus = keyFocus::window;
    bool quotaFormShown = false;  // Esc closes it instead of hiding the window
};

// The command name handleUi takes ("tab:N", "ping", "port", "quota:save",
// "quota:close"), "hide" for the key that hides the window, or empty when
// the key is not the dashboard's and goes on to the focused window.
std::string keyCommand(const keyPress& k, int64_t activeTab);

}  // namespace vuko
