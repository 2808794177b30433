#include "desktop/dpi_scale.hpp"

#include <algorithm>

namespace vuko {

namespace {

int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int32_t saturate(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

int32_t DpiScale::px(int64_t v) const {
    // Coordinates arrive as 32-bit values, so the product stays well inside
    // 64 bits for any DPI a monitor reports.
    v = std::clamp<int64_t>(v, INT32_MIN, INT32_MAX);
    return saturate(floorDiv(2 * v * dpi_ + kLogicalDpi, 2 * kLogicalDpi));
}

PixelRect DpiScale::rect(int32_t x, int32_t y, int32_t w, int32_t h) const {
    const int32_t left = px(x), top = px(y);
    return {left, top, saturate(int64_t(px(int64_t(x) + w)) - left),
            saturate(int64_t(px(int64_t(y) + h)) - top)};
}

int32_t DpiScale::length(int64_t v) const { return v >= 1 ? std::max(1, px(v)) : saturate(v); }

int32_t DpiScale::logical(int32_t p) const {
    // px(l) ≤ p  ⇔  l · dpi < 96 · p + 48
    return saturate(floorDiv(int64_t(kLogicalDpi) * p + kLogicalDpi / 2 - 1, dpi_));
}

int32_t DpiScale::logicalExtent(int32_t n) const {
    if (n <= 0) return 0;
    return saturate(int64_t(logical(n - 1)) + 1);
}

}  // namespace vuko
