/*
 * Chooses text and size by measuring with the painter that then draws. For figures the size gives
 * way first and the unit second; for lines the size is fixed and the wording gives way.
 */
#include "desktop/text_fit.hpp"

namespace vuko {

namespace {

constexpr int64_t kStep = 2;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The largest size from size down to floor at which s fits, or 0.
int64_t largestFitting(painter& p, std::string_view s, int32_t width, int64_t size, int64_t floor,
                       bool bold) {
    // Steps of 2 may jump over the floor: from 12 down to 9 only 12 and 10 are tried. The 0
    // returned for no fit is read as false by fitFigure, so floor must be positive.
    for (int64_t at = size; at >= floor; at -= kStep)
        if (p.measure(s, at, bold) <= width) return at;
    return 0;
}

}  // namespace

std::string_view figureNumber(std::string_view figure) {
    // "50.48 Mbps" is cut to "50.48"; a text without digits comes back whole. The result points
    // into the caller's characters, so they must outlive it.
    size_t end = figure.size();
    while (end > 0 && !isDigit(figure[end - 1])) --end;
    return end == 0 ? figure : figure.substr(0, end);
}

FittedText fitFigure(painter& p, std::string_view figure, int32_t width, int64_t size,
                     int64_t floor, bool bold) {
    if (const int64_t at = largestFitting(p, figure, width, size, floor, bold))
        return {std::string(figure), at};
    const std::string_view number = figureNumber(figure);
    if (const int64_t at = largestFitting(p, number, width, size, floor, bold))
        return {std::string(number), at};
    return {std::string(number), floor};
}

void drawFigure(painter& p, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view figure,
                int64_t size, int64_t floor, bool bold, ColorRef colour) {
    const FittedText fitted = fitFigure(p, figure, w, size, floor, bold);
    p.wholeText(x, y, w, h, fitted.text, fitted.size, bold, colour);
}

void drawFittingLine(painter& p, int32_t x, int32_t y, int32_t w, int32_t h,
                     const std::vector<std::string>& ways, int64_t size, bool bold, ColorRef colour) {
    for (const std::string& way : ways) {
        if (p.measure(way, size, bold) <= w) {
            p.wholeText(x, y, w, h, way, size, bold, colour);
            return;
        }
    }
    // An empty list draws nothing.
    if (!ways.empty()) p.text(x, y, w, h, ways.back(), size, bold, colour);
}

}  // namespace vuko
