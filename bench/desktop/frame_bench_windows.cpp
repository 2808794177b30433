// Paints full 1230 x 805 overview and traffic frames through the GDI painter
// into a memory bitmap, as WM_PAINT does, and prints the median time per
// frame and the GDI objects created per frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "desktop/frame.hpp"
#include "desktop/gdi_painter_windows.hpp"
#include "tests/desktop/dashboard_fixture.hpp"
#include "tests/desktop/offscreen_bitmap_windows.hpp"

namespace vuko {
namespace {

struct figures {
    double medianMs;
    double bestMs;
    uint64_t objectsPerFrame;
    uint64_t fontsPerFrame;
};

figures measure(int64_t tab, int frames) {
    constexpr int32_t W = 1230, H = 805;
    auto app = fixture::filledApp("C:\\Users\\test\\AppData\\Local\\VukoVirivizude\\DorvanetAnaliz");
    DesktopState ui;
    fixture::fillState(ui, tab);
    offscreenBitmap target(W, H);
    // The window's DC in the product; the screen's here. Its compatible
    // bitmaps have the display's format, as the frame bitmap has there.
    const HDC screen = GetDC(nullptr);
    std::vector<double> ms;
    figures f{};
    for (int i = 0; i < frames + 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // The frame as windowPaint makes it: a compatible bitmap, the
        // painter, the frame, clean-up and the copy.
        const HDC mem = CreateCompatibleDC(screen);
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, W, H);
        const HGDIOBJ old = SelectObject(mem, bitmap);
        gdiPainter p(mem);
        {
            std::lock_guard lock(ui.uiMu);
            drawScreen(p, W, H, ui, *app, 0);
        }
        p.cleanup();
        BitBlt(target.dc(), 0, 0, W, H, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteObject(bitmap);
        DeleteDC(mem);
        GdiFlush();
        const double elapsed =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (i < 5) continue;  // warm-up: font caches, first allocations
        ms.push_back(elapsed);
        f.objectsPerFrame = p.counts().created;
        f.fontsPerFrame = p.counts().fontsCreated;
    }
    ReleaseDC(nullptr, screen);
    std::sort(ms.begin(), ms.end());
    f.medianMs = ms[ms.size() / 2];
    f.bestMs = ms.front();
    return f;
}

}  // namespace
}  // namespace vuko

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    std::printf("frames per page: %d, client 1230 x 805\n", frames);
    for (const auto& [tab, name] : {std::pair{0, "overview"}, std::pair{1, "traffic"}}) {
        const vuko::figures f = vuko::measure(tab, frames);
        std::printf("%-9s median %.3f ms/frame (best %.3f), GDI objects created per frame: %llu "
                    "(fonts %llu)\n",
                    name, f.medianMs, f.bestMs, static_cast<unsigned long long>(f.objectsPerFrame),
                    static_cast<unsigned long long>(f.fontsPerFrame));
    }
    return 0;
}
