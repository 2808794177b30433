// What the connections page shows and where its list is scrolled, kept in
// the desktop state under uiMu.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "collect/connections.hpp"

namespace vuko {

struct ConnectionsPageState {
    std::vector<ProgramConnections> programs;  // the last good reading
    bool haveReading = false;
    std::string error;    // why the last reading failed; empty when it did not
    bool reading = false;  // a reading is under way on its own task
    std::optional<uint32_t> selectedPid;
    int32_t firstRow = 0;  // rows scrolled past
};

}  // namespace vuko
