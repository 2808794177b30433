// One dashboard frame painted through the GDI painter into an off-screen
// bitmap, and a bitmap written as a PNG file: what the screenshot programs
// share.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/app.hpp"
#include "desktop/desktop_state.hpp"
#include "desktop/gdi_painter_windows.hpp"
#include "tests/desktop/offscreen_bitmap_windows.hpp"

namespace vuko {

struct frameShot {
    int32_t W, H;  // logical client size
    int32_t dpi = kLogicalDpi;
    bool programIcon = true;  // false: the drawn monogram instead
};

// The frame as drawScreen paints it; `over` then draws on the same frame
// (what a window's child controls would show). Null when no bitmap could
// be made.
std::unique_ptr<offscreenBitmap> paintFrame(const frameShot& shot, DesktopState& ui, App& app,
                                            const std::function<void(GdiPainter&)>& over = {});

// A frame that painted at all shows the header band, the sidebar and at
// least one card on the page background; a guarded one (a client area below
// the smallest) only the page colour.
bool looksPainted(const offscreenBitmap& bmp, bool guarded, const Palette& colors = normalPalette());

bool writePng(const std::string& name, const offscreenBitmap& bmp);

}  // namespace vuko
