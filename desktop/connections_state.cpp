#include "desktop/connections_state.hpp"

#include <utility>

namespace vuko {

bool storeConnectionsReading(ConnectionsPageState& page, Result<std::vector<ProgramConnections>> reading) {
    page.reading = false;
    const std::string error = reading ? std::string() : reading.error().text;
    // Read every 2 seconds: a reading like the last one is no change.
    if (page.error == error && (!reading || (page.haveReading && page.programs == *reading))) return false;
    if (reading) {
        page.programs = std::move(*reading);
        page.haveReading = true;
    }
    page.error = error;
    return true;
}

}  // namespace vuko
