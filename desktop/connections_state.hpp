// What the connections page shows and where its list is scrolled, kept in
// the desktop state under uiMu.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "collect/connections.hpp"
#include "core/result.hpp"

namespace vuko {

struct ConnectionsPageState {
    std::vector<ProgramConnections> programs;  // the last good reading
    bool haveReading = false;
    std::string error;    // why the last reading failed; empty when it did not
    bool reading = false;  // a reading is under way on its own task
    std::optional<uint32_t> selectedPid;
    int32_t firstRow = 0;  // rows scrolled past
};

// Puts a finished reading (its programs, or why it failed) on the page;
// false when the page shows the same as before, so nothing is repainted.
bool storeConnectionsReading(ConnectionsPageState& page, Result<std::vector<ProgramConnections>> reading);

}  // namespace vuko
