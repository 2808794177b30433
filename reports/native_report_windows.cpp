/*
 * Hands a path to the Windows shell without reporting the outcome, and tries to create the reports
 * folder first so that there is something to open.
 */
#include "core/files.hpp"
#include "core/win32_windows.hpp"
#include "reports/explorer.hpp"
#include "reports/export.hpp"

namespace vuko {

void openExplorer(std::string_view path) {
    const U16 target = u16(path);
    if (!target) return;
    ShellExecuteW(nullptr, L"open", target.get(), nullptr, nullptr, SW_SHOWNORMAL);
}

void openReportsFolder(const App& app) {
    const std::string folder = reportsFolder(app);
    (void)createFolders(folder, kOwnerOnlyFolder);
    openExplorer(folder);
}

}  // namespace vuko
