// Texts fitted to their rectangles by measuring: a figure shrinks rather
// than lose a digit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/painter.hpp"

namespace vuko {

// A figure is a number followed by its unit ("50.48 Mbps", "45.3%", "87").
// The unit is everything after the last digit.
std::string_view figureNumber(std::string_view figure);

struct FittedText {
    std::string text;
    int64_t size = 0;
};

// The figure at the largest size, from size down to floor in steps of 2,
// at which it fits width; below the floor the unit is dropped and the
// number tried again from size down; a number that does not fit even at the
// floor is kept whole at the floor. Never a digit is dropped.
FittedText fitFigure(painter& p, std::string_view figure, int32_t width, int64_t size,
                     int64_t floor, bool bold);

// fitFigure, drawn whole in the rectangle.
void drawFigure(painter& p, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view figure,
                int64_t size, int64_t floor, bool bold, ColorRef colour);

// A line said in several ways, longest first: the first that fits width is
// drawn whole; when none does, the last is drawn cut with an ellipsis.
void drawFittingLine(painter& p, int32_t x, int32_t y, int32_t w, int32_t h,
                     const std::vector<std::string>& ways, int64_t size, bool bold, ColorRef colour);

}  // namespace vuko
