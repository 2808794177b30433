// The layout works in logical pixels (96 per inch); the window has as many
// physical pixels per inch as its monitor. This is the one mapping between
// the two: the GDI painter scales what it draws, the window maps clicks
// back, and the edit boxes are placed through it.
#pragma once

#include <cstdint>

namespace vuko {

inline constexpr int32_t kLogicalDpi = 96;

// x, y, width, height.
struct PixelRect {
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

class DpiScale {
public:
    // A DPI below 1 is taken as 96.
    explicit DpiScale(int32_t dpi = kLogicalDpi) : dpi_(dpi < 1 ? kLogicalDpi : dpi) {}

    int32_t dpi() const { return dpi_; }

    // A coordinate or an edge: v · dpi / 96, halves rounded up.
    int32_t px(int64_t v) const;
    // A rectangle scaled by its edges, not by its size: two rectangles that
    // meet in logical pixels still meet, and none overlaps its neighbour.
    PixelRect rect(int32_t x, int32_t y, int32_t w, int32_t h) const;
    PixelRect rect(const PixelRect& r) const { return rect(r.x, r.y, r.w, r.h); }
    // A length that is no edge (a pen width, a font height, a corner): never
    // scaled to 0 when it was at least 1.
    int32_t length(int64_t v) const;
    // The logical coordinate of a physical pixel: the largest l with
    // px(l) ≤ p, so a pixel lies in a scaled rectangle exactly when its
    // logical coordinate lies in the logical one.
    int32_t logical(int32_t p) const;
    // The smallest logical extent whose scaled size covers n physical
    // pixels.
    int32_t logicalExtent(int32_t n) const;

private:
    int32_t dpi_;
};

}  // namespace vuko
