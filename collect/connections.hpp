// Who holds which network endpoint: the TCP and UDP tables with their
// owners' process ids, grouped into one row per program. A normal user can
// read these without administrator rights; the bytes per program cannot be.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/result.hpp"

namespace vuko {

// The TCP states as Windows numbers them (MIB_TCP_STATE).
enum class TcpState : int {
    Closed = 1,
    Listen = 2,
    SynSent = 3,
    SynReceived = 4,
    Established = 5,
    FinWait1 = 6,
    FinWait2 = 7,
    CloseWait = 8,
    Closing = 9,
    LastAck = 10,
    TimeWait = 11,
    DeleteTcb = 12,
};

struct OwnedEndpoint {
    uint32_t pid = 0;
    bool udp = false;
    TcpState state = TcpState::Closed;  // TCP only
    std::string localAddress;           // "127.0.0.1", "::1"
    uint16_t localPort = 0;
    std::string remoteAddress;  // TCP only
    uint16_t remotePort = 0;

    bool operator==(const OwnedEndpoint&) const = default;
};

// One reading: every endpoint, and the executable path of each owner whose
// path could be read.
struct ConnectionTables {
    std::vector<OwnedEndpoint> endpoints;
    std::map<uint32_t, std::string> paths;
};

struct ProgramConnections {
    uint32_t pid = 0;
    std::string name;  // the executable's file name, or "PID 1234"
    std::string path;  // empty when it could not be read
    int64_t established = 0;
    int64_t listening = 0;
    int64_t udp = 0;
    // Distinct remote addresses of its established connections, the most
    // used first.
    std::vector<std::string> remotes;
    std::vector<OwnedEndpoint> endpoints;  // all of its own, as read

    bool operator==(const ProgramConnections&) const = default;
};

// One row per process that holds an established or listening TCP endpoint
// or a UDP endpoint; sorted by established connections, then by name.
std::vector<ProgramConnections> programConnections(const ConnectionTables& tables);

// The first `shown` addresses, comma-separated, then "+N" for the rest.
std::string remoteSummary(const std::vector<std::string>& remotes, size_t shown = 3);

// The state's short Turkish text; "UDP" for a UDP endpoint.
std::string endpointStateText(const OwnedEndpoint& e);

// "127.0.0.1:443", "[::1]:443"; "*" for port 0 of a listening or UDP endpoint.
std::string endpointText(const std::string& address, uint16_t port);

// The whole list as text for a help request: a header line, then one line
// per program, tab-separated: program, PID, established, listening, UDP,
// every remote address (comma-separated). Lines end with CR LF.
std::string connectionsClipboardText(const std::vector<ProgramConnections>& programs);

}  // namespace vuko
