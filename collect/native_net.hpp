// The adapter counters and the TCP count read in-process from the IP Helper
// functions, as plain values, so the choice between them and the adapter
// script can be tested without Windows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "collect/adapters.hpp"
#include "core/result.hpp"

namespace vuko {

// One row of the interface table.
struct InterfaceRow {
    uint64_t luid = 0;
    int operStatus = 0;  // IF_OPER_STATUS: 1 up, 2 down, …
    uint64_t inOctets = 0, outOctets = 0;
    uint64_t inPackets = 0, outPackets = 0;  // unicast plus non-unicast
};

struct NativeNet {
    // The LUID of the interface whose alias (the adapter's name) this is.
    std::function<Result<uint64_t>(const std::string& alias)> luidOf;
    // The whole interface table.
    std::function<Result<std::vector<InterfaceRow>>()> interfaces;
    // Established TCP connections over IPv4 and IPv6; none when unreadable.
    std::function<std::optional<int64_t>()> establishedTcp;
};

// The row of that LUID; null when the table has none.
const InterfaceRow* interfaceRow(const std::vector<InterfaceRow>& table, uint64_t luid);

// The listed adapters (their texts as the script gave them) with their
// counters from the table, found by LUID; luids[i] belongs to listed[i].
// An adapter missing from the table is an error.
Result<std::vector<Adapter>> countersFromTable(const std::vector<Adapter>& listed,
                                               const std::vector<uint64_t>& luids,
                                               const std::vector<InterfaceRow>& table);

// The IP Helper functions of iphlpapi.dll, loaded from the system folder
// only; every function answers an error when the library or one of its
// functions is missing. Windows only (native_net_windows.cpp).
NativeNet systemNativeNet();

}  // namespace vuko
