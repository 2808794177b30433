// Where the dashboard window first opens: the monitor's work area decides,
// so a small or scaled screen never hides part of the window.
#pragma once

#include <cstdint>

#include "desktop/dpi_scale.hpp"

namespace vuko {

// The place, from the work area's corner, and the outer size of the window
// at 96 DPI when the monitor has room for it.
inline constexpr PixelRect kPreferredWindow{90, 70, 1230, 805};

// What the window's frame (borders and title bar) adds to the client area,
// in physical pixels at one DPI.
struct FrameSize {
    int32_t w = 0, h = 0;
};

// The outer rectangle, in physical pixels, of the first window on a monitor
// whose work area is work, at that monitor's DPI: the client area of the
// preferred window scaled to the DPI, inside the frame of that DPI, at the
// preferred place when it fits; otherwise as large as the work area allows
// but not below the smallest usable client area (minClient, logical), and
// moved to lie inside the work area (from its top left when even the
// minimum is larger).
PixelRect firstWindowRect(const PixelRect& work, int32_t dpi, FrameSize frameAt96,
                          FrameSize frameAtDpi, FrameSize minClient);

}  // namespace vuko
