// The window's DPI from Windows. The per-DPI calls came with Windows 10
// version 1607; on older builds the system DPI stands in, so the program
// still starts there.
#pragma once

#include <cstdint>

#include "core/win32_windows.hpp"
#include "desktop/window_placement.hpp"

namespace vuko {

// Physical pixels per inch of the monitor the window is on.
int32_t windowDpi(HWND window);

// What the frame of a window with this style adds to its client area, in
// physical pixels at dpi.
FrameSize windowFrame(DWORD style, int32_t dpi);

}  // namespace vuko
