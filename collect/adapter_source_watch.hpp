// What the adapter list shows that can change under it, as the in-process
// tables show it. Taken with each list and on every pass; the list is
// renewed (the adapter script started) only when the two differ, so an
// idle machine starts no PowerShell after the first pass. Change
// notifications are not used: Wine's are stubs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "collect/native_net.hpp"

namespace vuko {

// One interface of the list.
struct ListedInterface {
    uint64_t luid = 0;
    bool present = false;  // in the interface table
    std::string alias, description, physicalAddress;
    int operStatus = 0;
    uint64_t linkSpeed = 0;
    std::vector<std::string> ipv4;  // sorted

    bool operator==(const ListedInterface&) const = default;
};

struct InterfaceWatch {
    std::vector<uint64_t> interfaces;     // every LUID of the table, sorted
    std::vector<ListedInterface> listed;  // the list's interfaces, in its order
    bool addressesKnown = false;          // the address table could be read
};

// addresses: none when the address table could not be read.
InterfaceWatch watchOf(const std::vector<InterfaceRow>& table,
                       const std::optional<std::vector<InterfaceAddress>>& addresses,
                       const std::vector<uint64_t>& listedLuids);

// Whether the set of interfaces, or a listed interface's alias, description,
// operational state, link speed, MAC address or set of IPv4 addresses
// differs now from when the list was taken. Addresses that cannot be read
// now are not compared; addresses unknown then and known now are a change.
bool listMayHaveChanged(const InterfaceWatch& atList, const InterfaceWatch& now);

// Whether the only change is the link speed of listed interfaces (a Wi-Fi
// adapter's follows its radio's rate).
bool onlyLinkSpeedsChanged(const InterfaceWatch& atList, const InterfaceWatch& now);

}  // namespace vuko
