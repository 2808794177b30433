// Opening a folder or file in the Windows shell.
#pragma once

#include <string_view>

namespace vuko {

// ShellExecuteW "open" with SW_SHOWNORMAL; the outcome is not reported.
// Implemented for Windows only.
void openExplorer(std::string_view path);

}  // namespace vuko
