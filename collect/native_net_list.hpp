// The adapter list made from the interface table itself, for when the
// adapter script cannot run (PowerShell missing, or blocked by a policy or
// an antivirus): the adapters the script would list, as far as the table
// tells, with the same texts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "collect/native_net.hpp"
#include "core/records.hpp"

namespace vuko {

// Whether Get-NetAdapter lists the interface without -IncludeHidden. Never
// a filter module, the loopback or a tunnel (Teredo, ISATAP, 6to4,
// IP-HTTPS); every adapter backed by a device; of the software ones, those
// that carry IP (Hyper-V's vEthernet, VPN adapters), which leaves out the
// WAN miniports and the kernel debugger's adapter. ipInterfaces: the LUIDs
// that carry IPv4 or IPv6; when unknown, only device-backed adapters.
bool listedByDefault(const InterfaceRow& row, const std::optional<std::vector<uint64_t>>& ipInterfaces);

// The interface's IPv4 addresses joined by ", ", in the table's order.
std::string ipv4Text(const std::vector<InterfaceAddress>& addresses, uint64_t luid);

// Writes each adapter's IPv4 addresses as the address table shows them
// now; an adapter whose interface is not found keeps its text, and so do
// all when the table cannot be read.
void refreshAddresses(std::vector<Adapter>& adapters, const NativeNet& net);

struct TableList {
    std::vector<Adapter> adapters;  // texts only; counters at 0
    std::vector<uint64_t> luids;    // luids[i] belongs to adapters[i]
};

// The listed interfaces in the table's order, with the texts the script
// would give them.
TableList tableList(const std::vector<InterfaceRow>& table, const std::vector<InterfaceAddress>& addresses,
                    const std::optional<std::vector<uint64_t>>& ipInterfaces);

}  // namespace vuko
