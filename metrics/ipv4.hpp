// IPv4 addresses as the endpoint's settings write them: four decimal
// octets, nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vuko {

// Host byte order: 127.0.0.1 is 0x7F000001.
struct Ipv4Address {
    uint32_t value = 0;

    bool operator==(const Ipv4Address&) const = default;
    bool isLoopback() const { return (value >> 24) == 127; }
    bool isAny() const { return value == 0; }
};

// "192.168.1.20"; no leading zeros (some readers take them for octal), no
// spaces, no shortened forms.
std::optional<Ipv4Address> parseIpv4(std::string_view text);
std::string ipv4Text(Ipv4Address address);

}  // namespace vuko
