// The four network tests, by kind.
#pragma once

#include <string_view>

#include "core/result.hpp"

namespace vuko {

enum class NetworkTestKind { ping, dns, trace, port };

// "ping", "dns", "trace", "port".
std::string_view networkTestName(NetworkTestKind kind);

// The kind whose name is exactly the text (lower case, nothing around it);
// "tanınmayan test" for any other text.
Result<NetworkTestKind> parseNetworkTest(std::string_view text);

}  // namespace vuko
