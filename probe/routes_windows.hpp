// The IPv4 forward table (GetIpForwardTable2), each route with its
// interface's state (GetIfTable2) and metric (GetIpInterfaceTable).
#pragma once

#include <vector>

#include "core/result.hpp"
#include "probe/route_choice.hpp"

namespace vuko {

Result<std::vector<Ipv4Route>> readIpv4Routes();

}  // namespace vuko
