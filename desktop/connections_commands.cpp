#include "desktop/connections_commands.hpp"

#include <charconv>

#include "core/text.hpp"
#include "desktop/connections_page.hpp"

namespace vuko {

namespace {

constexpr int32_t kRowsPerNotch = 3;

template <class N>
bool parseNumber(std::string_view text, N& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

void copyList(DesktopState& ui, UiServices& s) {
    std::vector<ProgramConnections> programs;
    {
        std::lock_guard lock(ui.uiMu);
        programs = ui.connections.programs;
    }
    const Status copied = s.copyText(connectionsClipboardText(programs));
    setStatus(ui, copied ? "Liste panoya kopyalandı: " + std::to_string(programs.size()) + " program."
                         : "Liste panoya kopyalanamadı: " + copied.error().text);
}

}  // namespace

std::optional<std::string> wheelCommand(int32_t& pending, int32_t delta) {
    pending += delta;
    const int32_t rows = -pending * kRowsPerNotch / 120;
    if (rows == 0) return std::nullopt;
    pending += rows * 120 / kRowsPerNotch;
    return std::string(kScrollConnectionsCommand) + std::to_string(rows);
}

bool connectionsCommand(std::string_view name, DesktopState& ui, UiServices& s) {
    if (startsWith(name, kConnectionCommand)) {
        uint32_t pid = 0;
        if (!parseNumber(name.substr(kConnectionCommand.size()), pid)) return false;
        std::lock_guard lock(ui.uiMu);
        std::optional<uint32_t>& selected = ui.connections.selectedPid;
        // A second click on the shown program closes its details.
        selected = selected == pid ? std::nullopt : std::optional<uint32_t>(pid);
    } else if (startsWith(name, kScrollConnectionsCommand)) {
        int32_t rows = 0;
        if (!parseNumber(name.substr(kScrollConnectionsCommand.size()), rows)) return false;
        // The page keeps the first row within the list when it paints.
        std::lock_guard lock(ui.uiMu);
        ui.connections.firstRow = std::max(0, ui.connections.firstRow + rows);
    } else if (name == kCopyConnectionsCommand) {
        copyList(ui, s);
    } else {
        return false;
    }
    s.paintSoon();
    return true;
}

}  // namespace vuko
