#include "desktop/window_placement.hpp"

#include <algorithm>

namespace vuko {

namespace {

// One axis: the preferred span when it fits, else shrunk to the room there
// is (not below the minimum) and pushed back inside.
void fitAxis(int32_t start, int32_t room, int32_t minimum, int32_t& at, int32_t& size) {
    if (size > room) size = std::max(room, minimum);
    const int64_t end = int64_t(start) + room;
    if (int64_t(at) + size > end) at = int32_t(std::max<int64_t>(end - size, start));
    at = std::max(at, start);
}

}  // namespace

PixelRect firstWindowRect(const PixelRect& work, int32_t dpi, FrameSize frameAt96,
                          FrameSize frameAtDpi, FrameSize minClient) {
    const DpiScale scale(dpi);
    // The same logical client area at every DPI; only the frame differs.
    const int32_t clientW = kPreferredWindow.w - frameAt96.w;
    const int32_t clientH = kPreferredWindow.h - frameAt96.h;
    PixelRect r{work.x + scale.px(kPreferredWindow.x), work.y + scale.px(kPreferredWindow.y),
                scale.px(clientW) + frameAtDpi.w, scale.px(clientH) + frameAtDpi.h};
    fitAxis(work.x, work.w, scale.px(minClient.w) + frameAtDpi.w, r.x, r.w);
    fitAxis(work.y, work.h, scale.px(minClient.h) + frameAtDpi.h, r.y, r.h);
    return r;
}

}  // namespace vuko
