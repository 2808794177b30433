/*
 * Reads interface counters, IPv4 addresses, IP interfaces and the number of established TCP
 * connections through the Windows IP Helper functions, and hands these readers out as one
 * NativeNet value. The table readers go through ownedTable, which stops when ipHelper() reports
 * something missing, calls the function and wraps the allocated table so that it is freed when the
 * reader returns. Each reader copies the rows into plain values first, keyed by the interface's
 * LUID, so a caller can join the lists. The TCP count fills a buffer of its own instead and gives
 * no value, rather than an error, on failure.
 */
#include "collect/native_net.hpp"

#include "collect/ip_helper_windows.hpp"

#include <algorithm>
#include <memory>

namespace vuko {

namespace {

// A table the IP Helper functions allocated, freed with FreeMibTable.
template <class T>
using MibTable = std::unique_ptr<T, decltype(&::FreeMibTable)>;

InterfaceRow rowOf(const MIB_IF_ROW2& r) {
    InterfaceRow row;
    row.luid = r.InterfaceLuid.Value;
    row.operStatus = static_cast<int>(r.OperStatus);
    row.inOctets = r.InOctets;
    row.outOctets = r.OutOctets;
    // Unicast and non-unicast packets are counted apart, so the total is their sum.
    row.inPackets = r.InUcastPkts + r.InNUcastPkts;
    row.outPackets = r.OutUcastPkts + r.OutNUcastPkts;
    row.alias = fromWide(r.Alias);
    row.description = fromWide(r.Description);
    // The length is capped at the size of the row's array, so the copy below cannot read past it.
    // The address is raw bytes that may hold zeros, hence the copy by length.
    const ULONG macLength = std::min<ULONG>(r.PhysicalAddressLength, IF_MAX_PHYS_ADDRESS_LENGTH);
    row.physicalAddress.assign(reinterpret_cast<const char*>(r.PhysicalAddress), macLength);
    // An unknown speed is reported as all ones.
    row.linkSpeed = r.TransmitLinkSpeed == ~ULONG64{0} ? 0 : r.TransmitLinkSpeed;
    row.adminUp = r.AdminStatus == NET_IF_ADMIN_STATUS_UP;
    row.mediaDisconnected = r.MediaConnectState == MediaConnectStateDisconnected;
    row.type = r.Type;
    row.filter = r.InterfaceAndOperStatusFlags.FilterInterface;
    row.hardware = r.InterfaceAndOperStatusFlags.HardwareInterface;
    return row;
}

Error failure(const char* function, DWORD code) {
    return Error{std::string("Ağ sayaçları okunamadı: ") + function + ": " + win32ErrorText(code)};
}

Result<uint64_t> luidOf(const std::string& alias) {
    const IpHelper& ip = ipHelper();
    if (!ip.missing.empty()) return Error{ip.missing};
    const U16 wide = u16(alias);
    if (!wide) return Error{"geçersiz adaptör adı"};
    NET_LUID luid{};
    const DWORD result = ip.aliasToLuid(wide.get(), &luid);
    if (result != NO_ERROR) return failure("ConvertInterfaceAliasToLuid", result);
    return static_cast<uint64_t>(luid.Value);
}

// Asks one of the IP Helper functions that allocate their table (null when
// the library lacks it); the table comes back owned, or the failure.
template <class Table, class Function, class... Args>
Result<MibTable<Table>> ownedTable(const char* name, Function function, Args... args) {
    const IpHelper& ip = ipHelper();
    if (!ip.missing.empty()) return Error{ip.missing};
    if (!function) return Error{std::string("iphlpapi.dll içinde ") + name + " yok"};
    Table* raw = nullptr;
    // The table pointer goes last, after the caller's arguments: ipv4Addresses calls with
    // (AF_INET, &raw), interfaces with (&raw) alone.
    const DWORD result = function(args..., &raw);
    if (result != NO_ERROR) return failure(name, result);
    // The deleter is the function held by ipHelper(); MibTable uses ::FreeMibTable only for its
    // type.
    return MibTable<Table>(raw, ip.freeMibTable);
}

Result<std::vector<InterfaceRow>> interfaces() {
    Result<MibTable<MIB_IF_TABLE2>> table = ownedTable<MIB_IF_TABLE2>("GetIfTable2", ipHelper().getIfTable2);
    if (!table) return table.error();
    std::vector<InterfaceRow> rows;
    rows.reserve((*table)->NumEntries);
    for (ULONG i = 0; i < (*table)->NumEntries; ++i) rows.push_back(rowOf((*table)->Table[i]));
    return rows;
}

std::string dottedText(const IN_ADDR& address) {
    const auto* b = reinterpret_cast<const unsigned char*>(&address);
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
           std::to_string(b[3]);
}

Result<std::vector<InterfaceAddress>> ipv4Addresses() {
    Result<MibTable<MIB_UNICASTIPADDRESS_TABLE>> table = ownedTable<MIB_UNICASTIPADDRESS_TABLE>(
        "GetUnicastIpAddressTable", ipHelper().unicastAddresses, ADDRESS_FAMILY{AF_INET});
    if (!table) return table.error();
    std::vector<InterfaceAddress> addresses;
    addresses.reserve((*table)->NumEntries);
    for (ULONG i = 0; i < (*table)->NumEntries; ++i) {
        const MIB_UNICASTIPADDRESS_ROW& r = (*table)->Table[i];
        // The address is a union; its Ipv4 member may be read only when the family says so.
        if (r.Address.si_family != AF_INET) continue;
        addresses.push_back({r.InterfaceLuid.Value, dottedText(r.Address.Ipv4.sin_addr)});
    }
    return addresses;
}

// AF_UNSPEC asks for both families, so an interface with IPv4 and IPv6 has two rows and its LUID
// appears twice in the result.
Result<std::vector<uint64_t>> ipInterfaces() {
    Result<MibTable<MIB_IPINTERFACE_TABLE>> table = ownedTable<MIB_IPINTERFACE_TABLE>(
        "GetIpInterfaceTable", ipHelper().ipInterfaceTable, ADDRESS_FAMILY{AF_UNSPEC});
    if (!table) return table.error();
    std::vector<uint64_t> luids;
    luids.reserve((*table)->NumEntries);
    for (ULONG i = 0; i < (*table)->NumEntries; ++i) luids.push_back((*table)->Table[i].InterfaceLuid.Value);
    return luids;
}

void traceLine(std::string_view line) { OutputDebugStringW(u16(line).get()); }

// The IPv4 rows name the state dwState, the IPv6 rows State.
DWORD stateOf(const MIB_TCPROW& row) { return row.dwState; }
DWORD stateOf(const MIB_TCP6ROW& row) { return static_cast<DWORD>(row.State); }

// The established connections of a GetTcpTable-style function's table.
template <class Table, class Query>
std::optional<int64_t> established(Query query) {
    // Table already includes one row, so the first try has room for 65 connections.
    std::vector<unsigned char> buffer(sizeof(Table) + 64 * sizeof(Table::table[0]));
    const DWORD result = readGrowingTable(
        buffer, [&](void* table, ULONG* size) { return query(static_cast<Table*>(table), size, FALSE); });
    if (result != NO_ERROR) return std::nullopt;
    // Taken only after the read, since readGrowingTable gets the vector itself and growing it
    // would move the data.
    const auto* table = reinterpret_cast<const Table*>(buffer.data());
    int64_t n = 0;
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        if (stateOf(table->table[i]) == MIB_TCP_STATE_ESTAB) ++n;
    }
    return n;
}

// Failure of either family gives no count at all, so a partial sum is never taken for the total.
std::optional<int64_t> establishedTcp() {
    const IpHelper& ip = ipHelper();
    if (!ip.missing.empty()) return std::nullopt;
    const std::optional<int64_t> v4 = established<MIB_TCPTABLE>(ip.tcpTable);
    if (!v4) return std::nullopt;
    const std::optional<int64_t> v6 = established<MIB_TCP6TABLE>(ip.tcp6Table);
    if (!v6) return std::nullopt;
    return *v4 + *v6;
}

}  // namespace

// The functions are matched by position, so their order here must follow NativeNet's.
NativeNet systemNativeNet() {
    return NativeNet{luidOf, interfaces, establishedTcp, ipv4Addresses, ipInterfaces, traceLine};
}

}  // namespace vuko
