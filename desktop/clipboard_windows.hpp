// Text on the Windows clipboard.
#pragma once

#include <string_view>

#include "core/result.hpp"
#include "core/win32_windows.hpp"

namespace vuko {

// Replaces the clipboard's content with the text (as CF_UNICODETEXT).
Status copyToClipboard(HWND owner, std::string_view text);

}  // namespace vuko
