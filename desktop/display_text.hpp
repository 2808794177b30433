// Text from programs (ping, tracert, PowerShell) made fit for one drawn
// row: a font has no glyph for a control character and would draw a box.
#pragma once

#include <string>
#include <string_view>

namespace vuko {

// Tabs expanded with spaces to the next multiple of eight characters; other
// control characters (U+0000–U+001F, U+007F, U+0080–U+009F) left out.
std::string displayLine(std::string_view line);

// True when displayLine would change s.
bool hasControlCharacter(std::string_view s);

}  // namespace vuko
