/*
 * Picks the route to a host by testing each table entry against it and keeping the best match so
 * far.
 */
#include "probe/route_choice.hpp"

namespace vuko {

namespace {

bool matches(const Ipv4Route& route, Ipv4Address host) {
    if (route.prefixLength < 0 || route.prefixLength > 32) return false;
    if (route.prefixLength == 0) return true;
    // Length 0 has returned already, since shifting 32 bits by 32 is undefined. A /24 gives
    // 0xFFFFFF00.
    const uint32_t mask = ~uint32_t{0} << (32 - route.prefixLength);
    return (route.prefix.value & mask) == (host.value & mask);
}

}  // namespace

std::optional<Ipv4Route> chooseRoute(const std::vector<Ipv4Route>& routes, Ipv4Address host) {
    const Ipv4Route* best = nullptr;
    for (const Ipv4Route& route : routes) {
        if (!route.interfaceUp || !matches(route, host)) continue;
        // Strict comparisons keep the earlier of equal routes. A /24 beats a /0 whatever their
        // metrics.
        if (!best || route.prefixLength > best->prefixLength ||
            (route.prefixLength == best->prefixLength && route.metric < best->metric))
            best = &route;
    }
    if (!best) return std::nullopt;
    return *best;
}

std::optional<Ipv4Address> gatewayOf(const Ipv4Route& route) {
    if (route.nextHop.isAny()) return std::nullopt;
    return route.nextHop;
}

}  // namespace vuko
