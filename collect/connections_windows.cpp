/*
 * Reads the system's TCP and UDP owner tables for IPv4 and IPv6 into one endpoint list, then looks
 * up the executable path of each owning process. Each table arrives as raw bytes, is viewed as the
 * struct that fits its family, and is converted row by row by the endpoint templates. A table that
 * cannot be read fails the whole reading, while a path that cannot be read is merely left out.
 */
#include "collect/connections_windows.hpp"

#include "collect/ip_helper_windows.hpp"
#include "core/win32_windows.hpp"

#include <iphlpapi.h>

#include <set>
#include <vector>

namespace vuko {

namespace {

Error failure(const char* function, DWORD code) {
    return Error{std::string("Bağlantı tablosu okunamadı: ") + function + ": " + win32ErrorText(code)};
}

// One owner table of a family.
template <class Query>
Result<std::vector<unsigned char>> ownerTable(const char* name, Query query) {
    // The bytes are returned untyped; the caller must view them as the struct for the same family
    // and table class its query asked for.
    std::vector<unsigned char> buffer(16 * 1024);
    if (const DWORD result = readGrowingTable(buffer, query); result != NO_ERROR) return failure(name, result);
    return buffer;
}

std::string addressText(int family, const void* address) {
    // Sized for the longest IPv6 text, which also covers IPv4; a failed conversion shows "?" and
    // keeps the endpoint.
    char text[INET6_ADDRSTRLEN] = {};
    if (!inet_ntop(family, const_cast<void*>(address), text, sizeof text)) return "?";
    return text;
}

// The port sits in the low 16 bits in network byte order, and the high bits may hold leftovers,
// hence the mask. On a little-endian machine port 443 (0x01BB) is read as 0xBB01 and swapped back.
uint16_t portOf(DWORD networkOrder) { return ntohs(static_cast<u_short>(networkOrder & 0xFFFF)); }

template <class Row>
OwnedEndpoint tcpEndpoint(const Row& r, int family, const void* local, const void* remote) {
    OwnedEndpoint e;
    e.pid = r.dwOwningPid;
    // Cast without a range check, so code that switches over the state must cope with unlisted
    // values.
    e.state = static_cast<TcpState>(r.dwState);
    e.localAddress = addressText(family, local);
    e.localPort = portOf(r.dwLocalPort);
    e.remoteAddress = addressText(family, remote);
    e.remotePort = portOf(r.dwRemotePort);
    return e;
}

// UDP rows carry no state or remote end: state stays at its default Closed and the remote fields
// stay empty, so readers must look at udp first.
template <class Row>
OwnedEndpoint udpEndpoint(const Row& r, int family, const void* local) {
    OwnedEndpoint e;
    e.pid = r.dwOwningPid;
    e.udp = true;
    e.localAddress = addressText(family, local);
    e.localPort = portOf(r.dwLocalPort);
    return e;
}

// Appends one family's TCP rows to out, leaving out untouched when the query fails. The families
// need separate branches because their row layouts differ: an IPv4 address is a DWORD whose
// address is taken, an IPv6 one a byte array that is passed directly.
Status readTcp(const IpHelper& ip, ULONG family, std::vector<OwnedEndpoint>& out) {
    auto table = ownerTable("GetExtendedTcpTable", [&](void* buffer, DWORD* size) {
        return ip.extendedTcpTable(buffer, size, FALSE, family, TCP_TABLE_OWNER_PID_ALL, 0);
    });
    if (!table) return table.error();
    if (family == AF_INET) {
        const auto* t = reinterpret_cast<const MIB_TCPTABLE_OWNER_PID*>(table->data());
        // The entry count bounds the loop, as the buffer can be larger than the rows it holds.
        for (DWORD i = 0; i < t->dwNumEntries; ++i) {
            const MIB_TCPROW_OWNER_PID& r = t->table[i];
            out.push_back(tcpEndpoint(r, AF_INET, &r.dwLocalAddr, &r.dwRemoteAddr));
        }
    } else {
        const auto* t = reinterpret_cast<const MIB_TCP6TABLE_OWNER_PID*>(table->data());
        for (DWORD i = 0; i < t->dwNumEntries; ++i) {
            const MIB_TCP6ROW_OWNER_PID& r = t->table[i];
            out.push_back(tcpEndpoint(r, AF_INET6, r.ucLocalAddr, r.ucRemoteAddr));
        }
    }
    return {};
}

Status readUdp(const IpHelper& ip, ULONG family, std::vector<OwnedEndpoint>& out) {
    auto table = ownerTable("GetExtendedUdpTable", [&](void* buffer, DWORD* size) {
        return ip.extendedUdpTable(buffer, size, FALSE, family, UDP_TABLE_OWNER_PID, 0);
    });
    if (!table) return table.error();
    if (family == AF_INET) {
        const auto* t = reinterpret_cast<const MIB_UDPTABLE_OWNER_PID*>(table->data());
        for (DWORD i = 0; i < t->dwNumEntries; ++i)
            out.push_back(udpEndpoint(t->table[i], AF_INET, &t->table[i].dwLocalAddr));
    } else {
        const auto* t = reinterpret_cast<const MIB_UDP6TABLE_OWNER_PID*>(table->data());
        for (DWORD i = 0; i < t->dwNumEntries; ++i)
            out.push_back(udpEndpoint(t->table[i], AF_INET6, t->table[i].ucLocalAddr));
    }
    return {};
}

// Empty when the process cannot be opened (it ended, or belongs to another
// account or to the system).
std::string imagePath(uint32_t pid) {
    // The limited right is enough for the path query and is granted for more processes than full
    // query access.
    UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process) return {};
    wchar_t path[MAX_PATH * 4];
    // In characters, not bytes: the capacity going in, the path's length without its terminator
    // coming out.
    DWORD size = DWORD(std::size(path));
    if (!QueryFullProcessImageNameW(process.get(), 0, path, &size)) return {};
    return fromWide(std::wstring_view(path, size));
}

}  // namespace

Result<ConnectionTables> readConnectionTables() {
    const IpHelper& ip = ipHelper();
    // Both pointers are tested before any table is read, since the read functions call through
    // them unchecked.
    if (!ip.extendedTcpTable || !ip.extendedUdpTable)
        return Error{"Bağlantı tablosu okunamadı: iphlpapi.dll içinde GetExtendedTcpTable yok"};
    ConnectionTables tables;
    for (const ULONG family : {ULONG(AF_INET), ULONG(AF_INET6)}) {
        if (Status s = readTcp(ip, family, tables.endpoints); !s) return s.error();
        if (Status s = readUdp(ip, family, tables.endpoints); !s) return s.error();
    }
    // A set, so a process with many endpoints is opened once.
    std::set<uint32_t> owners;
    for (const OwnedEndpoint& e : tables.endpoints) owners.insert(e.pid);
    for (const uint32_t pid : owners) {
        if (pid == 0 || pid == 4) continue;  // no image path to read
        std::string path = imagePath(pid);
        // A pid without an entry is what later makes programConnections show "PID 1234" as the
        // name.
        if (!path.empty()) tables.paths.emplace(pid, std::move(path));
    }
    return tables;
}

}  // namespace vuko
