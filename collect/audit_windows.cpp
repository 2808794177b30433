/*
 * Gives the portable audit its Windows parts: hiddenOutput runs the script, refreshAddresses
 * updates the copied adapters through systemNativeNet.
 */
#include "collect/audit.hpp"
#include "collect/native_net.hpp"
#include "collect/native_net_list.hpp"

namespace vuko {

Result<Snapshot> scanPlatform() { return scanPlatform(hiddenOutput); }

bool scan(App& app) {
    return scan(app, [] { return scanPlatform(); },
                [](std::vector<Adapter>& adapters) { refreshAddresses(adapters, systemNativeNet()); });
}

}  // namespace vuko
