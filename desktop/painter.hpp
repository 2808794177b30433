// The drawing context of one dashboard frame. Every page draws only through
// these primitives, so the pages can be painted into GDI or into a recorder.
#pragma once

#include <cstdint>
#include <string_view>

#include "desktop/palette.hpp"

namespace vuko {
// An icon handle carried as a plain value; 0 is "no icon".
using IconHandle = uintptr_t;

class painter {
public:
    virtual ~painter() = default;

    // Rectangles are x, y, width, height in client pixels.
    virtual void box(int32_t x, int32_t y, int32_t w, int32_t h, ColorRef colour) = 0;
    // corner is the width and height of the ellipse rounding the corners.
    virtual void round(int32_t x, int32_t y, int32_t w, int32_t h, int32_t corner,
                       ColorRef colour) = 0;
    virtual void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, ColorRef colour,
                      int32_t width) = 0;
    // One line, left-aligned, vertically centred, cut with an ellipsis.
    // size is the character height in pixels.
    virtual void text(int32_t x, int32_t y, int32_t w, int32_t h, std::string_view s,
                      int64_t size, bool bold, ColorRef colour) = 0;
    // One line drawn whole, never cut with an ellipsis: for figures and for
    // texts placed by measuring them.
    virtual void wholeText(int32_t x, int32_t y, int32_t w, int32_t h, std::string_view s,
                           int64_t size, bool bold, ColorRef colour) = 0;
    // The width, in the same pixels as the rectangles, that s takes on one
    // line at this size and weight.
    virtual int32_t measure(std::string_view s, int64_t size, bool bold) = 0;
    // True when the icon was drawn at size x size.
    virtual bool drawIcon(int32_t x, int32_t y, int32_t size, IconHandle icon) = 0;

    // The colours of this frame, by role.
    const Palette& colors() const { return *palette_; }
    void setColors(const Palette& palette) { palette_ = &palette; }

private:
    const Palette* palette_ = &normalPalette();
};

}  // namespace vuko
