/*
 * Checks the colours frames are painted with, first as values in a palette and then as they reach
 * the painter. The shared kBlack stands in for the colours Windows reports, and framePalette turns
 * it into a palette when its first argument is true. The first two tests compare single roles, and
 * the last paints whole pages with such a palette and searches the recorded draw calls for a
 * foreign colour.
 */
#include <gtest/gtest.h>

#include <set>

#include "desktop/palette.hpp"
#include "tests/desktop/frame_harness.hpp"

namespace vuko {
namespace {

// Windows' "High Contrast Black" (Windows 10).
constexpr SystemColors kBlack{.window = rgb(0, 0, 0),
                              .windowText = rgb(255, 255, 255),
                              .highlight = rgb(26, 235, 255),
                              .highlightText = rgb(0, 0, 0),
                              .buttonFace = rgb(0, 0, 0),
                              .buttonText = rgb(255, 255, 255),
                              .grayText = rgb(63, 242, 63),
                              .hotLight = rgb(255, 255, 0)};

// With high contrast off, the system colours handed to framePalette must have no effect: the last
// line passes kBlack and still expects the normal text colour instead of white.
TEST(Palette, TheProgramsOwnColoursStayAsTheyWere) {
    const Palette& p = normalPalette();
    EXPECT_EQ(p.sidebar, rgb(0x0F, 0x23, 0x36));
    EXPECT_EQ(p.text, 0x00443318u);
    EXPECT_EQ(p.accent, 0x00B8B000u);
    EXPECT_EQ(p.orange, rgb(0xED, 0x92, 0x34));
    EXPECT_EQ(p.alert, rgb(0xC6, 0x28, 0x28));
    EXPECT_EQ(p.onAccent, p.card);
    EXPECT_EQ(framePalette(false, kBlack).text, p.text);
}

// Several roles share one system colour, so page and card both become window, while orange and
// alert both become hotLight. A new role needs its own row here to be checked.
TEST(Palette, HighContrastTakesEveryRoleFromTheSystem) {
    const Palette p = framePalette(true, kBlack);
    struct Case {
        ColorRef role, system;
        const char* name;
    } cases[] = {
        {p.page, kBlack.window, "page"},         {p.card, kBlack.window, "card"},
        {p.text, kBlack.windowText, "text"},     {p.muted, kBlack.windowText, "muted"},
        {p.accent, kBlack.highlight, "accent"},  {p.navActive, kBlack.highlight, "navActive"},
        {p.onAccent, kBlack.highlightText, "onAccent"}, {p.sidebar, kBlack.buttonFace, "sidebar"},
        {p.tabInactive, kBlack.buttonText, "tabInactive"}, {p.orange, kBlack.hotLight, "orange"},
        {p.alert, kBlack.hotLight, "alert"},     {p.grid, kBlack.grayText, "grid"},
        {p.focusOnLight, kBlack.windowText, "focusOnLight"}, {p.focusOnDark, kBlack.highlightText, "focusOnDark"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.role, c.system) << c.name;
    EXPECT_TRUE(p.systemButtons);
}

TEST(Palette, AFramePaintedInHighContrastUsesNoColourOfItsOwn) {
    const Palette hc = framePalette(true, kBlack);
    // A set drops repeats: kBlack's eight fields hold five different values, since black appears
    // three times and white twice.
    const std::set<ColorRef> system{kBlack.window,     kBlack.windowText, kBlack.highlight, kBlack.highlightText,
                                    kBlack.buttonFace, kBlack.buttonText, kBlack.grayText,  kBlack.hotLight};
    for (int64_t tab = 0; tab < kTabCount; ++tab) {
        Frame f(tab);
        // Must come before paint, because the check reads the colours recorded while painting.
        f.p.setColors(hc);
        f.paint(1230, 805);
        for (const drawCall& c : f.p.calls) {
            if (c.kind == drawKind::icon) continue;
            EXPECT_TRUE(system.count(c.colour)) << tab << " " << c.text << " " << c.colour;
        }
    }
}

}  // namespace
}  // namespace vuko
