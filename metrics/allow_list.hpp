// Who may read the endpoint: loopback always, anyone else only when an
// entry of metricsAllow holds their address.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "metrics/ipv4.hpp"

namespace vuko {

// "10.0.0.0/24", or one address ("10.0.0.5", a /32). Host bits set under
// the prefix are ignored, as firewalls read such a block.
struct Ipv4Block {
    Ipv4Address network;
    int prefix = 32;

    bool contains(Ipv4Address address) const;
};

std::optional<Ipv4Block> parseIpv4Block(std::string_view text);

// The entries of metricsAllow that parse; the others are left out.
std::vector<Ipv4Block> parseAllowList(const std::vector<std::string>& entries);

// A peer on loopback always may; any other only when a block holds it.
bool peerAllowed(Ipv4Address peer, const std::vector<Ipv4Block>& allowed);

}  // namespace vuko
