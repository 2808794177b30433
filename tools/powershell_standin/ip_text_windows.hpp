// Dotted IPv4 text of socket addresses, and the adapters' address lists.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/win32_windows.hpp"

namespace vuko::standin {

// "192.168.1.20"; empty when the address is not IPv4.
std::string ipv4Text(const SOCKADDR* address);

struct AdapterAddresses {
    std::vector<std::string> unicast;   // IPv4 only
    std::vector<std::string> gateways;  // IPv4 only
    std::vector<std::string> dnsServers;  // IPv4 only
};

// Per interface index, in the order the system lists the adapters; an empty
// list when the query fails.
std::vector<std::pair<unsigned long, AdapterAddresses>> adapterAddresses();

}  // namespace vuko::standin
