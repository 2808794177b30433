// A host name's first IPv4 address, through getaddrinfo.
#pragma once

#include <string>

#include "core/result.hpp"
#include "metrics/ipv4.hpp"

namespace vuko {

Result<Ipv4Address> resolveIpv4(const std::string& name);

}  // namespace vuko
