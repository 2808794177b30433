/*
 * Supplies the palette a frame is painted with: framePalette returns either a copy of the fixed
 * normalPalette or one that highContrastPalette makes from the system colours passed in. Nothing
 * here asks Windows for a colour, so a changed system colour shows only once the caller passes new
 * SystemColors.
 */
#include "desktop/palette.hpp"

namespace vuko {

const Palette& normalPalette() {
    // The low byte is red: orange below, 0x003492ED, is red ED, green 92, blue 34.
    static constexpr ColorRef white = 0x00FFFFFF, accent = 0x00B8B000, text = 0x00443318;
    // Static because painter keeps a pointer to this object as its default palette.
    static const Palette palette{
        .sidebar = 0x0036230F,
        .text = text,
        .accent = accent,
        .teal = 0x00877B00,
        .green = 0x00A0C322,
        .page = 0x00F9F7F1,
        .card = white,
        .muted = 0x008B7E68,
        .line = 0x00EAE5D6,
        .orange = 0x003492ED,
        .highlight = 0x00F9F8E5,
        .navActive = 0x00544717,
        // Amber and red, both dark enough to read as 12-px text on white.
        .warning = 0x000953B4,
        .alert = 0x002828C6,
        .sidebarCaption = 0x00ABA373,
        .tabInactive = 0x00CCC2A5,
        .version = 0x00C5BB98,
        .grid = 0x00F3F1E8,
        .barTrack = 0x00F5F2E7,
        .onAccent = white,
        .sidebarText = white,
        .tabGlyph = accent,
        .activeTabMark = accent,
        .focusOnDark = white,
        .focusOnLight = text,
        .systemButtons = false,
        .buttonFace = 0x00877B00,
        .buttonText = white,
    };
    return palette;
}

Palette highContrastPalette(const SystemColors& s) {
    // Backgrounds and the texts meant for them take matching system pairs: navActive is highlight
    // and onAccent highlightText, sidebar is buttonFace and sidebarText buttonText. The role
    // highlight takes s.window, not s.highlight. A colour left out here would become 0, black.
    return Palette{
        .sidebar = s.buttonFace,
        .text = s.windowText,
        .accent = s.highlight,
        .teal = s.highlight,
        .green = s.highlight,
        .page = s.window,
        .card = s.window,
        // Hints are content too: never the disabled grey.
        .muted = s.windowText,
        .line = s.grayText,
        .orange = s.hotLight,
        .highlight = s.window,
        .navActive = s.highlight,
        .warning = s.hotLight,
        .alert = s.hotLight,
        .sidebarCaption = s.buttonText,
        .tabInactive = s.buttonText,
        .version = s.buttonText,
        .grid = s.grayText,
        .barTrack = s.grayText,
        .onAccent = s.highlightText,
        .sidebarText = s.buttonText,
        .tabGlyph = s.buttonText,
        .activeTabMark = s.highlightText,
        .focusOnDark = s.highlightText,
        .focusOnLight = s.windowText,
        .systemButtons = true,
        .buttonFace = s.buttonFace,
        .buttonText = s.buttonText,
    };
}

Palette framePalette(bool highContrast, const SystemColors& system) {
    // Returned by value, while painter::setColors stores only an address: the caller has to keep
    // the result alive as long as a painter uses it.
    return highContrast ? highContrastPalette(system) : normalPalette();
}

}  // namespace vuko
