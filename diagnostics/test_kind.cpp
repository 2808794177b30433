/*
 * Translates between the network test kinds and their text names.
 */
#include "diagnostics/test_kind.hpp"

namespace vuko {

std::string_view networkTestName(NetworkTestKind kind) {
    switch (kind) {
        case NetworkTestKind::ping: return "ping";
        case NetworkTestKind::dns: return "dns";
        case NetworkTestKind::trace: return "trace";
        case NetworkTestKind::port: break;
    }
    return "port";
}

Result<NetworkTestKind> parseNetworkTest(std::string_view text) {
    // Compares against networkTestName, so the names are spelled in one place; a new kind must
    // also join this list, or its name is refused.
    for (NetworkTestKind kind :
         {NetworkTestKind::ping, NetworkTestKind::dns, NetworkTestKind::trace, NetworkTestKind::port})
        if (text == networkTestName(kind)) return kind;
    return Error{"tanınmayan test"};
}

}  // namespace vuko
