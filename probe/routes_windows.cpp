/*
 * Reads the system's IPv4 forward table and joins each row with its interface's state and metric,
 * giving the plain Ipv4Route values that chooseRoute compares. A forward table that cannot be read
 * is an error, but the two interface tables are optional: without them the defaults in
 * InterfaceFacts apply.
 */
#include "probe/routes_windows.hpp"

#include "collect/ip_helper_windows.hpp"

#include <map>
#include <memory>

namespace vuko {

namespace {

// Tables allocated by the IP helper must go back through its own free function, not delete.
struct MibTableFree {
    void operator()(void* table) const {
        if (table) ipHelper().freeMibTable(table);
    }
};
template <class T>
using MibTable = std::unique_ptr<T, MibTableFree>;

struct InterfaceFacts {
    bool up = true;
    uint64_t metric = 0;
};

// By LUID. An interface missing from a table is taken as up: a table that
// could not be read blames no adapter.
std::map<uint64_t, InterfaceFacts> interfaceFacts() {
    const IpHelper& ip = ipHelper();
    std::map<uint64_t, InterfaceFacts> facts;
    MIB_IF_TABLE2* ifRaw = nullptr;
    // The raw pointer is owned only after success, so a failed call leaves nothing to free.
    if (ip.getIfTable2(&ifRaw) == NO_ERROR) {
        MibTable<MIB_IF_TABLE2> ifs(ifRaw);
        // The map's operator[] creates the entry at its defaults, so either table may be the first
        // to mention an interface.
        for (ULONG i = 0; i < ifs->NumEntries; ++i)
            facts[ifs->Table[i].InterfaceLuid.Value].up = ifs->Table[i].OperStatus == IfOperStatusUp;
    }
    MIB_IPINTERFACE_TABLE* ipRaw = nullptr;
    // This function pointer may be null; the metrics then stay 0 and routes are compared by their
    // own metric alone.
    if (ip.ipInterfaceTable && ip.ipInterfaceTable(AF_INET, &ipRaw) == NO_ERROR) {
        MibTable<MIB_IPINTERFACE_TABLE> ipifs(ipRaw);
        for (ULONG i = 0; i < ipifs->NumEntries; ++i)
            facts[ipifs->Table[i].InterfaceLuid.Value].metric = ipifs->Table[i].Metric;
    }
    return facts;
}

// Reads the IPv4 member of the union, so the caller has to know the family is AF_INET.
Ipv4Address hostOrder(const SOCKADDR_INET& a) { return Ipv4Address{ntohl(a.Ipv4.sin_addr.s_addr)}; }

}  // namespace

Result<std::vector<Ipv4Route>> readIpv4Routes() {
    const IpHelper& ip = ipHelper();
    if (!ip.missing.empty()) return Error{ip.missing};
    if (!ip.ipForwardTable2) return Error{"iphlpapi.dll içinde GetIpForwardTable2 yok"};
    MIB_IPFORWARD_TABLE2* raw = nullptr;
    if (const DWORD r = ip.ipForwardTable2(AF_INET, &raw); r != NO_ERROR)
        return Error{"yönlendirme tablosu okunamadı: " + win32ErrorText(r)};
    MibTable<MIB_IPFORWARD_TABLE2> table(raw);
    const std::map<uint64_t, InterfaceFacts> facts = interfaceFacts();
    std::vector<Ipv4Route> routes;
    routes.reserve(table->NumEntries);
    for (ULONG i = 0; i < table->NumEntries; ++i) {
        const MIB_IPFORWARD_ROW2& row = table->Table[i];
        if (row.DestinationPrefix.Prefix.si_family != AF_INET) continue;
        Ipv4Route route;
        route.prefix = hostOrder(row.DestinationPrefix.Prefix);
        route.prefixLength = row.DestinationPrefix.PrefixLength;
        // A next hop of another family becomes the default address instead of being read as IPv4.
        route.nextHop = row.NextHop.si_family == AF_INET ? hostOrder(row.NextHop) : Ipv4Address{};
        route.metric = row.Metric;
        if (const auto f = facts.find(row.InterfaceLuid.Value); f != facts.end()) {
            // The sum is what decides between routes of equal prefix: a route metric of 0 on an
            // interface with metric 25 counts as 25.
            route.metric += f->second.metric;
            route.interfaceUp = f->second.up;
        }
        routes.push_back(route);
    }
    return routes;
}

}  // namespace vuko
