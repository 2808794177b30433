// What the runner makes of a child's output bytes: bounds and the text.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace vuko {

// At most this much of a child's output is kept; a child that writes more
// is ended and the run fails, as at the time limit.
constexpr size_t kOutputLimit = size_t(4) << 20;
// runHidden waits this long before it ends the child.
constexpr auto kRunHiddenLimit = std::chrono::seconds(30);

// The failure texts of the two bounds.
std::string outputLimitText();
std::string runLimitText(std::chrono::milliseconds limit);

// Text in the console's OEM code page (CP_OEMCP) as UTF-8.
using OemDecoder = std::function<std::string(std::string_view bytes)>;

// A child's output as UTF-8 text: a leading byte-order mark is skipped, and
// output that is not valid UTF-8 is decoded from the OEM code page, since
// console programs write in it. cutAtLimit: the output was cut at
// kOutputLimit, so a character split there is dropped rather than taken as
// a sign of another code page.
std::string consoleText(std::string_view bytes, bool cutAtLimit, const OemDecoder& fromOem);

}  // namespace vuko
