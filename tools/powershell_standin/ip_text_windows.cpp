/*
 * Reads the adapters' addresses from the IP Helper API and keeps those that are IPv4, as dotted
 * text. adapterAddresses walks the returned lists, and ipv4Text filters them by giving an empty
 * string for other families.
 */
#include "tools/powershell_standin/ip_text_windows.hpp"

#include "core/win32_windows.hpp"

#include <iphlpapi.h>

namespace vuko::standin {

std::string ipv4Text(const SOCKADDR* address) {
    if (address == nullptr || address->sa_family != AF_INET) return {};
    const auto* in = reinterpret_cast<const SOCKADDR_IN*>(address);
    // The address is stored in network order, so its bytes already stand as they are written: 192,
    // 168, 1, 20.
    const auto* b = reinterpret_cast<const unsigned char*>(&in->sin_addr);
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
           std::to_string(b[3]);
}

std::vector<std::pair<unsigned long, AdapterAddresses>> adapterAddresses() {
    // Gateways are left out of the answer unless asked for.
    const ULONG flags = GAA_FLAG_INCLUDE_GATEWAYS | GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST;
    std::vector<unsigned char> buffer(16 * 1024);
    // Starting with this value lets the loop make its first call.
    ULONG result = ERROR_BUFFER_OVERFLOW;
    // The list can grow between the two calls; a few rounds settle it.
    for (int round = 0; round < 4 && result == ERROR_BUFFER_OVERFLOW; ++round) {
        ULONG size = static_cast<ULONG>(buffer.size());
        result = GetAdaptersAddresses(AF_UNSPEC, flags, nullptr,
                                      reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
        // The spare bytes leave room for growth before the next call. If the fourth call still
        // overflows, the result is an empty list.
        if (result == ERROR_BUFFER_OVERFLOW) buffer.resize(size + 4096);
    }
    std::vector<std::pair<unsigned long, AdapterAddresses>> out;
    if (result != NO_ERROR) return out;
    // The entries and their address lists point into buffer, which must not be resized during the
    // walk.
    for (auto* a = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); a; a = a->Next) {
        AdapterAddresses addresses;
        for (auto* u = a->FirstUnicastAddress; u; u = u->Next) {
            if (auto t = ipv4Text(u->Address.lpSockaddr); !t.empty()) addresses.unicast.push_back(t);
        }
        for (auto* g = a->FirstGatewayAddress; g; g = g->Next) {
            if (auto t = ipv4Text(g->Address.lpSockaddr); !t.empty()) addresses.gateways.push_back(t);
        }
        for (auto* d = a->FirstDnsServerAddress; d; d = d->Next) {
            if (auto t = ipv4Text(d->Address.lpSockaddr); !t.empty()) addresses.dnsServers.push_back(t);
        }
        out.emplace_back(a->IfIndex, std::move(addresses));
    }
    return out;
}

}  // namespace vuko::standin
