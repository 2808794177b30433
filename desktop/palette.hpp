// The dashboard's colours, fixed for the life of the process.
#pragma once

#include <cstdint>

#include "desktop/painter.hpp"

namespace vuko {

constexpr colorRef rgb(uint8_t red, uint8_t green, uint8_t blue) {
    return colorRef(red) | colorRef(green) << 8 | colorRef(blue) << 16;
}

constexpr colorRef colorSidebar = 0x0036230F;
constexpr colorRef colorText = 0x00443318;
constexpr colorRef colorAccent = 0x00B8B000;     // turquoise
constexpr colorRef colorTeal = 0x00877B00;       // deep teal
constexpr colorRef colorGreen = 0x00A0C322;
constexpr colorRef colorPage = 0x00F9F7F1;
constexpr colorRef colorCard = 0x00FFFFFF;
constexpr colorRef colorMuted = 0x008B7E68;
constexpr colorRef colorLine = 0x00EAE5D6;
constexpr colorRef colorOrange = 0x003492ED;
constexpr colorRef colorHighlight = 0x00F9F8E5;  // pale turquoise
constexpr colorRef colorNavActive = 0x00544717;
// Readable as text on white (contrast above 4.5:1): amber and red.
constexpr colorRef colorWarning = rgb(0xA8, 0x62, 0x00);
constexpr colorRef colorAlert = rgb(0xC4, 0x26, 0x26);

// Colours used at a single place each.
constexpr colorRef colorSidebarCaption = 0x00ABA373;
constexpr colorRef colorTabInactive = 0x00CCC2A5;
constexpr colorRef colorVersion = 0x00C5BB98;
constexpr colorRef colorGrid = 0x00F3F1E8;
constexpr colorRef colorBarTrack = 0x00F5F2E7;

static_assert(rgb(0x0F, 0x23, 0x36) == colorSidebar);
static_assert(rgb(0xED, 0x92, 0x34) == colorOrange);

}  // namespace vuko
