/*
 * Checks the choice of a route on hand-written tables, without touching the system's own. Each row
 * of a table gives routes, a host and the index of the route that should win; one loop runs
 * chooseRoute on them all. A last test covers gatewayOf, which turns the chosen route into a
 * gateway address or none.
 */
#include "probe/route_choice.hpp"

#include <gtest/gtest.h>

namespace vuko {
namespace {

Ipv4Address ip(const char* text) { return *parseIpv4(text); }

// up defaults to true, so just the rows about interfaces that are down need to name it.
Ipv4Route route(const char* prefix, int length, const char* nextHop, uint64_t metric, bool up = true) {
    return Ipv4Route{ip(prefix), length, ip(nextHop), metric, up};
}

struct Case {
    const char* name;
    std::vector<Ipv4Route> routes;
    const char* host;
    // nullopt means that no route may be chosen.
    std::optional<size_t> chosen;  // index into routes
};

TEST(RouteChoice, LongestPrefixThenLowestMetricOnAnInterfaceThatIsUp) {
    const std::vector<Case> cases = {
        {"the default route alone", {route("0.0.0.0", 0, "192.168.1.1", 25)}, "1.1.1.1", 0},
        {"a longer prefix beats a better metric",
         {route("0.0.0.0", 0, "192.168.1.1", 5), route("1.1.0.0", 16, "10.8.0.1", 500)},
         "1.1.1.1", 1},
        {"a longer prefix that does not match is passed over",
         {route("0.0.0.0", 0, "192.168.1.1", 5), route("1.2.0.0", 16, "10.8.0.1", 5)},
         "1.1.1.1", 0},
        {"of two default routes the lower metric (wired before wireless)",
         {route("0.0.0.0", 0, "192.168.43.1", 50), route("0.0.0.0", 0, "192.168.1.1", 25)},
         "1.1.1.1", 1},
        {"of equal routes the first", {route("0.0.0.0", 0, "10.0.0.1", 25), route("0.0.0.0", 0, "10.0.0.2", 25)},
         "8.8.8.8", 0},
        {"a route on an interface that is down is not taken",
         {route("0.0.0.0", 0, "192.168.1.1", 5, false), route("0.0.0.0", 0, "192.168.43.1", 50)},
         "1.1.1.1", 1},
        {"every interface down: no route", {route("0.0.0.0", 0, "192.168.1.1", 5, false)}, "1.1.1.1", std::nullopt},
        {"only the local link: no route beyond it", {route("192.168.1.0", 24, "0.0.0.0", 5)}, "1.1.1.1",
         std::nullopt},
        {"a host route", {route("0.0.0.0", 0, "192.168.1.1", 5), route("1.1.1.1", 32, "10.8.0.1", 90)}, "1.1.1.1",
         1},
        {"a prefix length past 32 is never taken", {route("1.1.1.1", 33, "10.8.0.1", 1)}, "1.1.1.1", std::nullopt},
        {"an empty table", {}, "1.1.1.1", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Ipv4Route> chosen = chooseRoute(c.routes, ip(c.host));
        // Both must be empty or both filled before either is dereferenced; the next line then
        // leaves the rows without a route.
        ASSERT_EQ(chosen.has_value(), c.chosen.has_value()) << c.name;
        if (!chosen) continue;
        EXPECT_EQ(chosen->nextHop, c.routes[*c.chosen].nextHop) << c.name;
        EXPECT_EQ(chosen->metric, c.routes[*c.chosen].metric) << c.name;
    }
}

TEST(RouteChoice, TheGatewayIsTheNextHopAndNoneOnTheLink) {
    EXPECT_EQ(gatewayOf(route("0.0.0.0", 0, "192.168.1.1", 5)), ip("192.168.1.1"));
    EXPECT_EQ(gatewayOf(route("10.99.1.0", 24, "0.0.0.0", 5)), std::nullopt);
}

}  // namespace
}  // namespace vuko
