/*
 * Decides whether a peer's IPv4 address may read the endpoint. parseAllowList turns the configured
 * texts into blocks, and peerAllowed tests a peer against them; with an empty list only loopback
 * gets in.
 */
#include "metrics/allow_list.hpp"

#include <algorithm>

namespace vuko {

namespace {

// Shifting a 32-bit value by 32 is undefined, so prefix 0 is handled apart; its mask 0 matches
// every address. Prefix 24 gives 0xFFFFFF00.
uint32_t prefixMask(int prefix) { return prefix == 0 ? 0 : ~uint32_t{0} << (32 - prefix); }

}  // namespace

bool Ipv4Block::contains(Ipv4Address address) const {
    const uint32_t mask = prefixMask(prefix);
    return (address.value & mask) == (network.value & mask);
}

std::optional<Ipv4Block> parseIpv4Block(std::string_view text) {
    const size_t slash = text.find('/');
    const std::optional<Ipv4Address> address = parseIpv4(text.substr(0, slash));
    if (!address) return std::nullopt;
    if (slash == std::string_view::npos) return Ipv4Block{*address, 32};
    const std::string_view bits = text.substr(slash + 1);
    // One or two digits, with no leading zero: "8" and "0" pass, "08" does not. The length limit
    // also keeps the sum below from overflowing.
    if (bits.empty() || bits.size() > 2 || (bits.size() == 2 && bits[0] == '0')) return std::nullopt;
    int prefix = 0;
    for (char c : bits) {
        if (c < '0' || c > '9') return std::nullopt;
        prefix = prefix * 10 + (c - '0');
    }
    if (prefix > 32) return std::nullopt;
    return Ipv4Block{*address, prefix};
}

std::vector<Ipv4Block> parseAllowList(const std::vector<std::string>& entries) {
    std::vector<Ipv4Block> blocks;
    for (const std::string& entry : entries)
        if (std::optional<Ipv4Block> block = parseIpv4Block(entry)) blocks.push_back(*block);
    return blocks;
}

bool peerAllowed(Ipv4Address peer, const std::vector<Ipv4Block>& allowed) {
    return peer.isLoopback() ||
           std::any_of(allowed.begin(), allowed.end(), [&](const Ipv4Block& b) { return b.contains(peer); });
}

}  // namespace vuko
