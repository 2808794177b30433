// The dashboard's colours by role. A frame is painted with one palette: the
// program's own, or one made of the system colours when Windows is in high
// contrast, so painting never names a colour value itself.
#pragma once

#include <cstdint>

namespace vuko {

// 0x00BBGGRR, as Win32 takes it.
using colorRef = uint32_t;

constexpr colorRef rgb(uint8_t red, uint8_t green, uint8_t blue) {
    return colorRef(red) | colorRef(green) << 8 | colorRef(blue) << 16;
}

struct Palette {
    colorRef sidebar;    // sidebar background
    colorRef text;       // primary text, values
    colorRef accent;     // turquoise: download series, first metric, primary buttons
    colorRef teal;       // deep teal: most buttons, banner text
    colorRef green;
    colorRef page;       // page background
    colorRef card;       // cards and the header band
    colorRef muted;      // subtitles, captions, hints
    colorRef line;       // dividers
    colorRef orange;     // upload series
    colorRef highlight;  // pale turquoise: badge, selected rows, banner
    colorRef navActive;  // the shown tab's background
    colorRef warning;    // amber
    colorRef alert;      // red
    colorRef sidebarCaption;
    colorRef tabInactive;  // labels of the other tabs
    colorRef version;
    colorRef grid;       // chart grid lines
    colorRef barTrack;   // behind each bar
    colorRef onAccent;   // text on a coloured fill: button labels, the shown tab
    colorRef sidebarText;
    colorRef tabGlyph;
    colorRef activeTabMark;  // the shown tab's glyph and marker
    colorRef focusOnDark;    // the focus ring where the background is dark
    colorRef focusOnLight;   // and where it is light
    // High contrast paints buttons as Windows does: face, text and an outline.
    bool systemButtons = false;
    colorRef buttonFace;
    colorRef buttonText;
};

// The program's own colours.
const Palette& normalPalette();

// The system colours a high-contrast palette is made of (GetSysColor).
struct SystemColors {
    colorRef window, windowText, highlight, highlightText, buttonFace, buttonText, grayText, hotLight;
};

Palette highContrastPalette(const SystemColors& system);

// The palette for the frame: the system's colours while high contrast is on.
Palette framePalette(bool highContrast, const SystemColors& system);

}  // namespace vuko
