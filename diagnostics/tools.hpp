// What the network tests need from the system: a program runner, a host-name
// lookup and a TCP connect. Behind interfaces so that the checks and the
// dispatch can be exercised with fakes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "collect/runner.hpp"
#include "core/result.hpp"

namespace vuko {

class DnsResolver {
public:
    virtual ~DnsResolver() = default;
    // The host's addresses as text, in the resolver's order, or an error text
    // (also when the deadline passes first).
    virtual Result<std::vector<std::string>> lookup(std::string_view host, Deadline deadline) = 0;
};

class TcpConnector {
public:
    virtual ~TcpConnector() = default;
    // Connects to host and port before the deadline and closes at once; the
    // error is the reason text alone, without the address.
    virtual Status connect(std::string_view host, int port, Deadline deadline) = 0;
};

struct DiagnosticTools {
    OutputRunner run;
    std::shared_ptr<DnsResolver> dns;
    std::shared_ptr<TcpConnector> tcp;
};

// The computer's own tools: on Windows ping.exe and tracert.exe through the
// hidden runner and Winsock; elsewhere the sockets of the system and no
// programs.
std::shared_ptr<const DiagnosticTools> systemDiagnosticTools();

}  // namespace vuko
