/*
 * Reads the connection tables on a detached task and puts the result in the page state. The
 * reading flag, set under uiMu before the task starts, keeps a second one from starting; storing
 * the result clears it, whether the reading succeeded or failed.
 */
#include "desktop/connections_reading_windows.hpp"

#include "collect/connections_windows.hpp"
#include "core/detached.hpp"
#include "desktop/desktop_state_windows.hpp"

namespace vuko {

namespace {

void storeReading(DesktopState& ui, Result<ConnectionTables> tables) {
    Result<std::vector<ProgramConnections>> reading =
        tables ? Result<std::vector<ProgramConnections>>(programConnections(*tables))
               : Result<std::vector<ProgramConnections>>(tables.error());
    {
        std::lock_guard lock(ui.uiMu);
        // An unchanged reading ends here, with no change counted and no refresh asked for.
        if (!storeConnectionsReading(ui.connections, std::move(reading))) return;
        ++ui.changes;
    }
    refreshSoon(ui);
}

}  // namespace

void readConnectionsSoon(DesktopState& ui) {
    {
        std::lock_guard lock(ui.uiMu);
        if (ui.connections.reading) return;
        ui.connections.reading = true;
    }
    const bool started = startDetached([&ui] { storeReading(ui, readConnectionTables()); });
    if (started) return;
    std::lock_guard lock(ui.uiMu);
    // No task will clear the flag, and left set it would block later readings.
    ui.connections.reading = false;
    ui.connections.error = "okuma görevi başlatılamadı";
    ++ui.changes;
}

}  // namespace vuko
