// The dashboard's colours by role. A frame is painted with one palette: the
// program's own, or one made of the system colours when Windows is in high
// contrast, so painting never names a colour value itself.
#pragma once

#include <cstdint>

namespace vuko {

// 0x00BBGGRR, as Win32 takes it.
using ColorRef = uint32_t;

constexpr ColorRef rgb(uint8_t red, uint8_t green, uint8_t blue) {
    return ColorRef(red) | ColorRef(green) << 8 | ColorRef(blue) << 16;
}

struct Palette {
    ColorRef sidebar;    // sidebar background
    ColorRef text;       // primary text, values
    ColorRef accent;     // turquoise: download series, first metric, primary buttons
    ColorRef teal;       // deep teal: most buttons, banner text
    ColorRef green;
    ColorRef page;       // page background
    ColorRef card;       // cards and the header band
    ColorRef muted;      // subtitles, captions, hints
    ColorRef line;       // dividers
    ColorRef orange;     // upload series
    ColorRef highlight;  // pale turquoise: badge, selected rows, banner
    ColorRef navActive;  // the shown tab's background
    ColorRef warning;    // amber
    ColorRef alert;      // red
    ColorRef sidebarCaption;
    ColorRef tabInactive;  // labels of the other tabs
    ColorRef version;
    ColorRef grid;       // chart grid lines
    ColorRef barTrack;   // behind each bar
    ColorRef onAccent;   // text on a coloured fill: button labels, the shown tab
    ColorRef sidebarText;
    ColorRef tabGlyph;
    ColorRef activeTabMark;  // the shown tab's glyph and marker
    ColorRef focusOnDark;    // the focus ring where the background is dark
    ColorRef focusOnLight;   // and where it is light
    // High contrast paints buttons as Windows does: face, text and an outline.
    bool systemButtons = false;
    ColorRef buttonFace;
    ColorRef buttonText;
};

// The program's own colours.
const Palette& normalPalette();

// The system colours a high-contrast palette is made of (GetSysColor).
struct SystemColors {
    ColorRef window, windowText, highlight, highlightText, buttonFace, buttonText, grayText, hotLight;
};

Palette highContrastPalette(const SystemColors& system);

// The palette for the frame: the system's colours while high contrast is on.
Palette framePalette(bool highContrast, const SystemColors& system);

}  // namespace vuko
