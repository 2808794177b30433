/*
 * Builds the adapter list straight from the interface table and keeps IPv4 texts current.
 * tableList filters the rows through listedByDefault, then turns each remaining one into texts and
 * a LUID at the same position. refreshAddresses works on an existing list instead, finding each
 * interface by the adapter's name.
 */
#include "collect/native_net_list.hpp"

#include <algorithm>

#include "collect/native_net_text.hpp"

namespace vuko {

bool listedByDefault(const InterfaceRow& row, const std::optional<std::vector<uint64_t>>& ipInterfaces) {
    // Tested before hardware, so a filter module is left out even when its row is marked as
    // device-backed.
    if (row.filter || row.type == kIfTypeSoftwareLoopback || row.type == kIfTypeTunnel) return false;
    if (row.hardware) return true;
    // With ipInterfaces unknown this is false, which drops every software interface.
    return ipInterfaces && std::find(ipInterfaces->begin(), ipInterfaces->end(), row.luid) != ipInterfaces->end();
}

std::string ipv4Text(const std::vector<InterfaceAddress>& addresses, uint64_t luid) {
    std::string out;
    for (const InterfaceAddress& a : addresses) {
        if (a.luid != luid) continue;
        if (!out.empty()) out += ", ";
        out += a.ipv4;
    }
    return out;
}

void refreshAddresses(std::vector<Adapter>& adapters, const NativeNet& net) {
    if (adapters.empty() || !net.ipv4Addresses || !net.luidOf) return;
    const Result<std::vector<InterfaceAddress>> addresses = net.ipv4Addresses();
    if (!addresses) return;
    // An interface that is found but has no address gets an empty text, so a lost address does not
    // linger.
    for (Adapter& a : adapters)
        if (const Result<uint64_t> luid = net.luidOf(a.Name)) a.IPv4 = ipv4Text(*addresses, *luid);
}

TableList tableList(const std::vector<InterfaceRow>& table, const std::vector<InterfaceAddress>& addresses,
                    const std::optional<std::vector<uint64_t>>& ipInterfaces) {
    TableList list;
    for (const InterfaceRow& row : table) {
        // A row without an alias would give an adapter with no name to look it up by.
        if (!listedByDefault(row, ipInterfaces) || row.alias.empty()) continue;
        Adapter a;
        a.Name = row.alias;
        a.Description = row.description;
        a.Status = adapterStatusText(row.operStatus, row.adminUp, row.mediaDisconnected);
        a.IPv4 = ipv4Text(addresses, row.luid);
        a.MAC = macText(reinterpret_cast<const unsigned char*>(row.physicalAddress.data()),
                        row.physicalAddress.size());
        a.LinkSpeed = linkSpeedText(row.linkSpeed);
        list.adapters.push_back(std::move(a));
        // Pushed together with the adapter, after the same filter, because countersFromTable pairs
        // the two lists by index.
        list.luids.push_back(row.luid);
    }
    return list;
}

}  // namespace vuko
