#include "collect/audit.hpp"

namespace vuko {

Result<Snapshot> scanPlatform() { return scanPlatform(hiddenOutput); }

bool scan(App& app) {
    return scan(app, [] { return scanPlatform(); });
}

}  // namespace vuko
