/*
 * Converts between dotted text and a 32-bit address. parseIpv4 takes octets and dots off the front
 * of its view in turn and refuses anything left over.
 */
#include "metrics/ipv4.hpp"

namespace vuko {

namespace {

// One octet at the front of text, consumed; none when it is not 0..255
// written without leading zeros.
std::optional<uint32_t> takeOctet(std::string_view& text) {
    size_t digits = 0;
    uint32_t value = 0;
    // A fourth digit is read only to be refused below; stopping there also keeps value at 9999 or
    // less, far from overflow.
    while (digits < text.size() && digits < 4 && text[digits] >= '0' && text[digits] <= '9') {
        value = value * 10 + uint32_t(text[digits] - '0');
        ++digits;
    }
    if (digits == 0 || digits > 3 || value > 255 || (digits > 1 && text[0] == '0')) return std::nullopt;
    text.remove_prefix(digits);
    return value;
}

}  // namespace

std::optional<Ipv4Address> parseIpv4(std::string_view text) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (text.empty() || text.front() != '.') return std::nullopt;
            text.remove_prefix(1);
        }
        const std::optional<uint32_t> octet = takeOctet(text);
        if (!octet) return std::nullopt;
        value = (value << 8) | *octet;
    }
    if (!text.empty()) return std::nullopt;
    return Ipv4Address{value};
}

std::string ipv4Text(Ipv4Address address) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (shift != 24) out += '.';
        out += std::to_string((address.value >> shift) & 0xFF);
    }
    return out;
}

}  // namespace vuko
