// The DNS resolver and TCP connector over one platform's sockets. Net
// supplies Endpoint and three static operations:
//   find(host, service, deadline) -> Result<std::vector<Endpoint>>
//   numeric(endpoint)             -> the address as text, empty on failure
//   connect(endpoint, deadline)   -> Status
#pragma once

#include <string>
#include <vector>

#include "diagnostics/socket_common.hpp"
#include "diagnostics/tools.hpp"

namespace vuko::sockets {

template <class Net>
class EndpointResolver final : public DnsResolver {
public:
    Result<std::vector<std::string>> lookup(std::string_view host, Deadline deadline) override {
        auto found = Net::find(host, {}, deadline);
        if (!found) return found.error();
        std::vector<std::string> addresses;
        for (const auto& e : *found)
            if (std::string text = Net::numeric(e); !text.empty()) addUnique(addresses, text);
        return addresses;
    }
};

template <class Net>
class EndpointConnector final : public TcpConnector {
public:
    Status connect(std::string_view host, int port, Deadline deadline) override {
        auto found = Net::find(host, std::to_string(port), deadline);
        if (!found) return found.error();
        const auto& endpoints = *found;
        return connectInTurn(endpoints.size(), deadline, [&](size_t i, Deadline until) {
            return Net::connect(endpoints[i], until);
        });
    }
};

}  // namespace vuko::sockets
