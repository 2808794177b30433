#include "desktop/connections_commands.hpp"

#include <algorithm>

#include "desktop/connections_page.hpp"

namespace vuko {

void copyConnections(DesktopState& ui, UiServices& s) {
    std::vector<ProgramConnections> programs;
    {
        std::lock_guard lock(ui.uiMu);
        programs = ui.connections.programs;
    }
    const Status copied = s.copyText(connectionsClipboardText(programs));
    setStatus(ui, copied ? "Liste panoya kopyalandı: " + std::to_string(programs.size()) + " program."
                         : "Liste panoya kopyalanamadı: " + copied.error().text);
    s.paintSoon();
}

void selectConnection(uint32_t pid, DesktopState& ui, UiServices& s) {
    {
        std::lock_guard lock(ui.uiMu);
        std::optional<uint32_t>& selected = ui.connections.selectedPid;
        // A second click on the shown program closes its details.
        selected = selected == pid ? std::nullopt : std::optional<uint32_t>(pid);
    }
    s.paintSoon();
}

void scrollConnections(int32_t rows, DesktopState& ui, UiServices& s) {
    {
        // The page keeps the first row within the list when it paints.
        std::lock_guard lock(ui.uiMu);
        ui.connections.firstRow = std::max(0, ui.connections.firstRow + rows);
    }
    s.paintSoon();
}

}  // namespace vuko
