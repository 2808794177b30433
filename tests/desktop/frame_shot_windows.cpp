/*
 * Turns one dashboard frame into a bitmap at a chosen DPI, checks a few of its pixels and saves it
 * as a PNG. The caller gives logical sizes; the bitmap gets the scaled ones, and the painter is
 * given the DPI so both agree. The state's mutex is held only while the frame itself is drawn.
 */
#include "tests/desktop/frame_shot_windows.hpp"

#include <cstdio>
#include <mutex>

#include "desktop/dpi_scale.hpp"
#include "desktop/frame.hpp"
#include "desktop/palette.hpp"
#include "desktop/program_icon_windows.hpp"
#include "tests/desktop/png_writer.hpp"

namespace vuko {

namespace {

// Closing comes before looking at ok, so the file is closed after a short write too. The result of
// fclose counts as well, because buffered bytes may only fail to reach the disk at that point.
bool writeFile(const std::string& name, const std::string& bytes) {
    FILE* f = _wfopen(u16(name).get(), L"wb");
    if (!f) return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

}  // namespace

std::unique_ptr<offscreenBitmap> paintFrame(const frameShot& shot, DesktopState& ui, App& app,
                                            const std::function<void(GdiPainter&)>& over) {
    const DpiScale scale(shot.dpi);
    auto bmp = std::make_unique<offscreenBitmap>(scale.px(shot.W), scale.px(shot.H));
    if (!bmp->ok()) return nullptr;
    GdiPainter p(bmp->dc(), shot.dpi);
    ProgramIcons icons;
    // The bitmap is in device pixels, so the icon is requested at the scaled header size; 0 makes
    // the frame fall back to the monogram.
    const IconHandle icon = shot.programIcon ? asIconHandle(icons.at(scale.length(kHeaderIconSize))) : 0;
    {
        std::lock_guard lock(ui.uiMu);
        // The palette the window would paint with (high contrast or not).
        const Palette palette = ui.palette();
        p.setColors(palette);
        drawScreen(p, shot.W, shot.H, ui, app, icon);
    }
    // Runs after uiMu is released, so the callback may lock it itself, and before cleanup(), while
    // the painter's fonts still exist.
    if (over) over(p);
    p.cleanup();
    return bmp;
}

bool looksPainted(const offscreenBitmap& bmp, bool guarded, const Palette& colors) {
    if (guarded) return bmp.pixel(2, 2) == colors.page;
    // The offsets are device pixels and do not scale. The counted area starts at x 238 and ends 28
    // pixels before the right edge: a bitmap 920 wide gives 654 by 200, or 130800 pixels, of which
    // more than 1000 must differ from the page colour.
    return bmp.pixel(bmp.width() - 2, 2) == colors.card && bmp.pixel(5, bmp.height() - 5) == colors.sidebar &&
           bmp.countOther(238, 150, bmp.width() - 266, 200, colors.page) > 1000;
}

bool writePng(const std::string& name, const offscreenBitmap& bmp) {
    return writeFile(name, encodePng(uint32_t(bmp.width()), uint32_t(bmp.height()), bmp.rgb()));
}

}  // namespace vuko
