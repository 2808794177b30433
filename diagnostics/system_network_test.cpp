// The test task with the computer's own tools; built into the library that
// provides systemDiagnosticTools on each platform.
#include "diagnostics/network_test.hpp"

namespace vuko {

void startNetworkTest(NetworkTestKind kind, std::string target, int64_t port,
                      std::function<void(std::string output)> onDone) {
    startNetworkTest(kind, std::move(target), port, systemDiagnosticTools(),
                     std::move(onDone));
}

}  // namespace vuko
