// Which route of the IPv4 forward table carries packets to a host, as the
// system chooses it: the longest matching prefix on an interface that is
// up, then the lowest metric.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "metrics/ipv4.hpp"

namespace vuko {

struct Ipv4Route {
    Ipv4Address prefix;
    int prefixLength = 0;  // 0..32; 0 is the default route
    Ipv4Address nextHop;   // 0.0.0.0: the host is on the interface's own link
    uint64_t metric = 0;   // the route's and its interface's together
    bool interfaceUp = true;
};

// None when no route on an interface that is up leads to the host. Of
// equal routes the first in the table wins.
std::optional<Ipv4Route> chooseRoute(const std::vector<Ipv4Route>& routes, Ipv4Address host);

// The gateway a probe to the host passes first; none when the host is on
// a link of its own (no gateway between).
std::optional<Ipv4Address> gatewayOf(const Ipv4Route& route);

}  // namespace vuko
