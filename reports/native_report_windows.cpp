#include "core/win32_windows.hpp"
#include "reports/explorer.hpp"

namespace vuko {

void openExplorer(std::string_view path) {
    const U16 target = u16(path);
    if (!target) return;
    ShellExecuteW(nullptr, L"open", target.get(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace vuko
