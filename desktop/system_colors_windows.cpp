/*
 * Reads the high contrast mode and the system colours from Windows and stores them in the shared
 * desktop state, raising its change counter when the frame has to follow.
 */
#include "desktop/system_colors_windows.hpp"

#include <cstring>
#include <mutex>

#include "core/win32_windows.hpp"

namespace vuko {

bool readSystemColors(DesktopState& ui) {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    const bool on = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
                    (contrast.dwFlags & HCF_HIGHCONTRASTON);
    const SystemColors colors{
        .window = GetSysColor(COLOR_WINDOW),
        .windowText = GetSysColor(COLOR_WINDOWTEXT),
        .highlight = GetSysColor(COLOR_HIGHLIGHT),
        .highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT),
        .buttonFace = GetSysColor(COLOR_BTNFACE),
        .buttonText = GetSysColor(COLOR_BTNTEXT),
        .grayText = GetSysColor(COLOR_GRAYTEXT),
        .hotLight = GetSysColor(COLOR_HOTLIGHT),
    };
    // Windows is asked before the lock is taken, so uiMu covers only the comparison and the store.
    std::lock_guard lock(ui.uiMu);
    // New colours count as a change only while high contrast is on; otherwise they are stored
    // without making a frame due.
    const bool changed = on != ui.highContrast || (on && std::memcmp(&colors, &ui.systemColors, sizeof colors) != 0);
    ui.highContrast = on;
    ui.systemColors = colors;
    if (changed) ++ui.changes;
    return changed;
}

}  // namespace vuko
