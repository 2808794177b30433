// The IP Helper functions the program uses. iphlpapi.dll is not among the
// libraries Windows always takes from the system folder, so it is loaded by
// hand from there and never linked.
#pragma once

#include "core/win32_windows.hpp"

#include <iphlpapi.h>
#include <icmpapi.h>

#include <string>
#include <vector>

namespace vuko {

struct IpHelper {
    decltype(&::GetIfTable2) getIfTable2 = nullptr;
    decltype(&::FreeMibTable) freeMibTable = nullptr;
    decltype(&::ConvertInterfaceAliasToLuid) aliasToLuid = nullptr;
    // The plain tables for the TCP count: the owner columns of the newer
    // ones are not needed there, and Wine looks every owner up in /proc on
    // each call.
    decltype(&::GetTcpTable) tcpTable = nullptr;
    decltype(&::GetTcp6Table) tcp6Table = nullptr;
    std::string missing;  // why the counters cannot be read; empty when they can

    // Optional: null when this Windows lacks them. What the adapter list is
    // watched by and made from (the counters serve without them), and the
    // owner tables of the connections page.
    decltype(&::GetUnicastIpAddressTable) unicastAddresses = nullptr;
    decltype(&::GetIpInterfaceTable) ipInterfaceTable = nullptr;
    decltype(&::GetExtendedTcpTable) extendedTcpTable = nullptr;
    decltype(&::GetExtendedUdpTable) extendedUdpTable = nullptr;
    // The connection-quality probes: echo requests and the forward table.
    decltype(&::IcmpCreateFile) icmpCreateFile = nullptr;
    decltype(&::IcmpSendEcho2) icmpSendEcho2 = nullptr;
    decltype(&::IcmpParseReplies) icmpParseReplies = nullptr;
    decltype(&::IcmpCloseHandle) icmpCloseHandle = nullptr;
    decltype(&::GetIpForwardTable2) ipForwardTable2 = nullptr;

    IpHelper();
};

// Loaded once, for the life of the process.
const IpHelper& ipHelper();

// Asks a table function that answers ERROR_INSUFFICIENT_BUFFER with the size
// it needs, again while the table grows under the call; buffer holds the
// table when the answer is NO_ERROR.
template <class Query>
DWORD readGrowingTable(std::vector<unsigned char>& buffer, Query query) {
    for (int round = 0; round < 4; ++round) {
        ULONG size = static_cast<ULONG>(buffer.size());
        const DWORD result = query(buffer.data(), &size);
        if (result != ERROR_INSUFFICIENT_BUFFER) return result;
        buffer.resize(size + size / 4);
    }
    return ERROR_INSUFFICIENT_BUFFER;
}

}  // namespace vuko
