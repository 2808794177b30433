/*
 * Asks user32 for figures at a window's own DPI, looking the functions up by name at run time, and
 * uses the system-wide calls where the lookup finds none.
 */
#include "desktop/dpi_windows.hpp"

namespace vuko {

namespace {

// user32 is loaded in every GUI process: no library is loaded here.
template <class F>
F user32Function(const char* name) {
    return reinterpret_cast<F>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

int32_t systemDpi() {
    const HDC screen = GetDC(nullptr);
    // Without a screen DC this is 0, which windowDpi turns into 96.
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi;
}

}  // namespace

int32_t windowDpi(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto forWindow = user32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    const int32_t dpi = forWindow ? int32_t(forWindow(window)) : systemDpi();
    return dpi > 0 ? dpi : 96;
}

FrameSize windowFrame(DWORD style, int32_t dpi) {
    using AdjustForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjust = user32Function<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
    // Starting from an empty client area leaves the frame alone: edges of -8, -31, 8 and 8 would
    // give 16 by 39.
    RECT r{0, 0, 0, 0};
    if (adjust)
        adjust(&r, style, FALSE, 0, UINT(dpi));
    else
        AdjustWindowRectEx(&r, style, FALSE, 0);
    return {r.right - r.left, r.bottom - r.top};
}

}  // namespace vuko
