#include <gtest/gtest.h>

#include "desktop/display_text.hpp"

namespace vuko {
namespace {

TEST(DisplayLine, TabsBecomeSpacesAndControlsGo) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"a\tb", "a       b"},
        {"\t", "        "},
        {"12345678\tx", "12345678        x"},
        // Columns are characters, not bytes: "Ağ" is two.
        {"Ağ\tx", "Ağ      x"},
        {"    Packets:\tSent = 4", "    Packets:    Sent = 4"},
        {"x\x01y\x1b[0mz", "xy[0mz"},
        {"x\x7fy", "xy"},
        {"x\xc2\x85y", "xy"},          // U+0085, a C1 control
        {"x\xc2\xa0y", "x\xc2\xa0y"},  // U+00A0 is a character
        {"çalışıyor…", "çalışıyor…"},
        {"son\r", "son"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(displayLine(c.in), c.out) << c.in;
        EXPECT_EQ(hasControlCharacter(c.in), c.in != c.out) << c.in;
    }
}

}  // namespace
}  // namespace vuko
