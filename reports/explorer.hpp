// Opening a folder or file in the Windows shell. Implemented for Windows only.
#pragma once

#include <string_view>

#include "core/app.hpp"

namespace vuko {

// ShellExecuteW "open" with SW_SHOWNORMAL; the outcome is not reported.
void openExplorer(std::string_view path);

// Creates the reports folder (0700, failure ignored: the shell then says
// what is wrong) and opens it.
void openReportsFolder(const App& app);

}  // namespace vuko
