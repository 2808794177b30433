// The adapter counters, the TCP count and the facts of the interface and
// address tables read in-process from the IP Helper functions, as plain
// values, so the choice between them and the adapter script can be tested
// without Windows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "collect/adapters.hpp"
#include "core/result.hpp"

namespace vuko {

// Interface types (IANA ifType) that Get-NetAdapter never lists.
constexpr uint32_t kIfTypeSoftwareLoopback = 24;
constexpr uint32_t kIfTypeTunnel = 131;

// One row of the interface table.
struct InterfaceRow {
    uint64_t luid = 0;
    int operStatus = 0;  // IF_OPER_STATUS: 1 up, 2 down, …
    uint64_t inOctets = 0, outOctets = 0;
    uint64_t inPackets = 0, outPackets = 0;  // unicast plus non-unicast

    std::string alias{};  // the adapter's name
    std::string description{};
    std::string physicalAddress{};  // raw bytes; empty when it has none
    uint64_t linkSpeed = 0;       // sending, bits per second; 0 when unknown
    bool adminUp = true;
    bool mediaDisconnected = false;
    uint32_t type = 0;      // IANA ifType
    bool filter = false;    // a filter module stacked on an adapter
    bool hardware = false;  // backed by a device, not by software
};

// One unicast IPv4 address, "192.168.1.20", of the interface with that LUID.
struct InterfaceAddress {
    uint64_t luid = 0;
    std::string ipv4;
};

struct NativeNet {
    // The LUID of the interface whose alias (the adapter's name) this is.
    std::function<Result<uint64_t>(const std::string& alias)> luidOf;
    // The whole interface table.
    std::function<Result<std::vector<InterfaceRow>>()> interfaces;
    // Established TCP connections over IPv4 and IPv6; none when unreadable.
    std::function<std::optional<int64_t>()> establishedTcp;
    // Every unicast IPv4 address of the machine, in the table's order.
    std::function<Result<std::vector<InterfaceAddress>>()> ipv4Addresses;
    // The LUIDs of the interfaces that carry IPv4 or IPv6.
    std::function<Result<std::vector<uint64_t>>()> ipInterfaces;
    // A line for a debugger (and the whole-program tests); may be empty.
    std::function<void(std::string_view)> trace;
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
