// Paints full 1230 x 805 (logical) overview and traffic frames through the
// GDI painter into a memory bitmap, as WM_PAINT does, at 96 DPI and at
// 144 DPI (150 %, a 1845 x 1208 bitmap), and prints the median time per
// frame and the GDI objects created per frame. Two figures per page: the
// painting alone (painter, frame, clean-up) and the whole paint cycle with
// the frame bitmap made, filled and copied out. Fonts and measured widths
// are kept between frames as the window keeps them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "desktop/font_cache_windows.hpp"
#include "desktop/frame.hpp"
#include "desktop/gdi_painter_windows.hpp"
#include "tests/desktop/dashboard_fixture.hpp"
#include "tests/desktop/offscreen_bitmap_windows.hpp"

namespace vuko {
namespace {

using clock = std::chrono::steady_clock;

double millisecondsSince(clock::time_point start) {
    return std::chrono::duration<double, std::milli>(clock::now() - start).count();
}

struct spread {
    double median = 0;
    double best = 0;

    static spread of(std::vector<double> ms) {
        std::sort(ms.begin(), ms.end());
        return {ms[ms.size() / 2], ms.front()};
    }
};

struct figures {
    spread painting;
    spread cycle;
    uint64_t objectsPerFrame = 0;
    uint64_t fontsPerFrame = 0;
};

figures measure(int64_t tab, int frames, int32_t dpi) {
    constexpr int32_t W = 1230, H = 805;
    const DpiScale scale(dpi);
    const int32_t physicalW = scale.px(W), physicalH = scale.px(H);
    constexpr int kWarmUp = 5;  // font caches, first allocations
    auto app = fixture::filledApp("C:\\Users\\test\\AppData\\Local\\VukoVirivizude\\DorvanetAnaliz");
    DesktopState ui;
    fixture::fillState(ui, tab);
    offscreenBitmap target(physicalW, physicalH);
    // The window's DC in the product, the screen's here: its compatible
    // bitmaps have the display's format, as the frame bitmap has there.
    const HDC screen = GetDC(nullptr);
    std::vector<double> painting, cycle;
    FontCache fonts;
    figures f;
    for (int i = 0; i < frames + kWarmUp; ++i) {
        const clock::time_point start = clock::now();
        const HDC mem = CreateCompatibleDC(screen);
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, physicalW, physicalH);
        const HGDIOBJ old = SelectObject(mem, bitmap);
        const clock::time_point paintStart = clock::now();
        GdiPainter p(mem, dpi, &fonts);
        {
            std::lock_guard lock(ui.uiMu);
            drawScreen(p, W, H, ui, *app, 0);
        }
        p.cleanup();
        GdiFlush();
        const double paintMs = millisecondsSince(paintStart);
        BitBlt(target.dc(), 0, 0, physicalW, physicalH, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteObject(bitmap);
        DeleteDC(mem);
        GdiFlush();
        const double cycleMs = millisecondsSince(start);
        if (i < kWarmUp) continue;
        painting.push_back(paintMs);
        cycle.push_back(cycleMs);
        f.objectsPerFrame = p.counts().created;
        f.fontsPerFrame = p.counts().fontsCreated;
    }
    ReleaseDC(nullptr, screen);
    f.painting = spread::of(painting);
    f.cycle = spread::of(cycle);
    return f;
}

}  // namespace
}  // namespace vuko

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    std::printf("frames per page: %d, client 1230 x 805 logical, times in ms per frame\n", frames);
    for (const int32_t dpi : {96, 144}) {
        for (const auto& [tab, name] : {std::pair{0, "overview"}, std::pair{1, "traffic"}}) {
            const vuko::figures f = vuko::measure(tab, frames, dpi);
            std::printf("%3d DPI %-9s painting median %.3f (best %.3f), whole cycle median %.3f "
                        "(best %.3f); GDI objects created per frame %llu, of them fonts %llu\n",
                        int(dpi), name, f.painting.median, f.painting.best, f.cycle.median,
                        f.cycle.best, static_cast<unsigned long long>(f.objectsPerFrame),
                        static_cast<unsigned long long>(f.fontsPerFrame));
        }
    }
    return 0;
}
