/*
 * Builds the adapter report from three system sources. The interface table gives the rows, the
 * address list is matched to them by interface index, and the TCP tables give one connection count
 * for the whole report. readAdapterReport drives this: it filters rows with isListed, turns the
 * rest into entries with entryOf, and then adds the count. A failed interface table ends the
 * report with an error, while a failed TCP count leaves that field empty.
 */
#include "tools/powershell_standin/adapter_report_windows.hpp"

#include "core/win32_windows.hpp"

#include <iphlpapi.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "core/win32_windows.hpp"
#include "collect/native_net_text.hpp"
#include "tools/powershell_standin/ip_text_windows.hpp"

namespace vuko::standin {

namespace {

// GetIfTable2 allocates the table itself, and that memory must go back through FreeMibTable, not
// delete or free.
struct MibTableFree {
    void operator()(void* table) const { FreeMibTable(table); }
};

// Gathers the addresses of the entries whose index matches, for example "a, b" for two of them. An
// index with no match gives an empty string.
std::string joinedIpv4(const std::vector<std::pair<unsigned long, AdapterAddresses>>& all, NET_IFINDEX index) {
    std::string out;
    for (const auto& [ifIndex, addresses] : all) {
        if (ifIndex != index) continue;
        for (const std::string& a : addresses.unicast) {
            if (!out.empty()) out += ", ";
            out += a;
        }
    }
    return out;
}

// Calls a GetTcpTable-style function until its buffer is large enough.
template <class Table, class Query>
std::unique_ptr<Table, void (*)(Table*)> tcpTable(Query query) {
    auto release = [](Table* t) { std::free(t); };
    ULONG size = 0;
    // Asking with no buffer and size 0 fails on purpose and writes the needed size into size.
    DWORD result = query(nullptr, &size);
    for (int round = 0; round < 4 && result == ERROR_INSUFFICIENT_BUFFER; ++round) {
        // Connections can open between two calls, so the buffer gets room to spare. Table includes
        // its first row, so 64 times its size leaves space for at least 64 more rows. The query
        // writes the needed size back, and the next round starts from that; after four rounds the
        // function gives up with null.
        size += 64 * sizeof(Table);
        std::unique_ptr<Table, void (*)(Table*)> table(static_cast<Table*>(std::malloc(size)), release);
        if (!table) break;
        result = query(table.get(), &size);
        if (result == NO_ERROR) return table;
    }
    return {nullptr, release};
}

// The IPv4 rows name the state dwState, the IPv6 rows State.
DWORD stateOf(const MIB_TCPROW2& row) { return row.dwState; }
DWORD stateOf(const MIB_TCPROW& row) { return row.dwState; }
// The IPv6 row holds the state as an enum, so it is cast to compare with the same constant as the
// IPv4 rows.
DWORD stateOf(const MIB_TCP6ROW2& row) { return static_cast<DWORD>(row.State); }

template <class Table>
int64_t establishedRows(const Table& table) {
    int64_t n = 0;
    for (DWORD i = 0; i < table.dwNumEntries; ++i) {
        if (stateOf(table.table[i]) == MIB_TCP_STATE_ESTAB) ++n;
    }
    return n;
}

// Established connections over IPv4 and IPv6, like Get-NetTCPConnection;
// nothing when not even the IPv4 table can be read.
std::optional<int64_t> establishedConnections() {
    std::optional<int64_t> count;
    // GetTcpTable2 is tried first and the older GetTcpTable after it fails. The two row types
    // differ, which is why stateOf has an overload for each.
    if (auto v4 = tcpTable<MIB_TCPTABLE2>([](MIB_TCPTABLE2* t, ULONG* s) { return GetTcpTable2(t, s, FALSE); })) {
        count = establishedRows(*v4);
    } else if (auto old = tcpTable<MIB_TCPTABLE>([](MIB_TCPTABLE* t, ULONG* s) { return GetTcpTable(t, s, FALSE); })) {
        count = establishedRows(*old);
    } else {
        return std::nullopt;
    }
    // A failed IPv6 table is not an error: the count then stays at the IPv4 figure.
    if (auto v6 = tcpTable<MIB_TCP6TABLE2>([](MIB_TCP6TABLE2* t, ULONG* s) { return GetTcp6Table2(t, s, FALSE); })) {
        *count += establishedRows(*v6);
    }
    return count;
}

bool isListed(const MIB_IF_ROW2& row) {
    // Windows marks filter drivers' interfaces with this flag; they sit on top of an adapter and
    // would repeat it in the list.
    if (row.InterfaceAndOperStatusFlags.FilterInterface) return false;
    // A loopback that counts nothing is not worth a line.
    return !(row.Type == IF_TYPE_SOFTWARE_LOOPBACK && row.InOctets == 0 && row.OutOctets == 0);
}

AdapterEntry entryOf(const MIB_IF_ROW2& row, const std::string& ipv4) {
    AdapterEntry e;
    e.name = fromWide(row.Alias);
    e.description = fromWide(row.Description);
    e.status = adapterStatusText(static_cast<int>(row.OperStatus), row.AdminStatus == NET_IF_ADMIN_STATUS_UP,
                                 row.MediaConnectState == MediaConnectStateDisconnected);
    e.ipv4 = ipv4;
    e.mac = macText(row.PhysicalAddress, row.PhysicalAddressLength);
    // An unknown speed is reported as all ones.
    const ULONG64 speed = row.TransmitLinkSpeed == ~ULONG64{0} ? 0 : row.TransmitLinkSpeed;
    e.linkSpeed = linkSpeedText(speed);
    e.inBytes = static_cast<double>(row.InOctets);
    e.outBytes = static_cast<double>(row.OutOctets);
    e.hasPackets = true;
    // Multicast and broadcast packets are counted apart from unicast ones, so the total needs
    // both. The counters are converted before adding, so the sum cannot wrap around as 64-bit
    // integers would.
    e.inPackets = static_cast<double>(row.InUcastPkts) + static_cast<double>(row.InNUcastPkts);
    e.outPackets = static_cast<double>(row.OutUcastPkts) + static_cast<double>(row.OutNUcastPkts);
    return e;
}

}  // namespace

Result<AdapterReport> readAdapterReport() {
    MIB_IF_TABLE2* raw = nullptr;
    const DWORD result = GetIfTable2(&raw);
    // Checked before the pointer is wrapped, as the table is valid only after success.
    if (result != NO_ERROR) return Error{"Get-NetAdapter : " + win32ErrorText(result)};
    std::unique_ptr<MIB_IF_TABLE2, MibTableFree> table(raw);

    // Read once before the loop; the rows then look up their addresses in this one list.
    const auto addresses = adapterAddresses();
    AdapterReport report;
    for (ULONG i = 0; i < table->NumEntries; ++i) {
        const MIB_IF_ROW2& row = table->Table[i];
        if (isListed(row)) report.adapters.push_back(entryOf(row, joinedIpv4(addresses, row.InterfaceIndex)));
    }
    report.tcpCount = establishedConnections();
    return report;
}

}  // namespace vuko::standin
