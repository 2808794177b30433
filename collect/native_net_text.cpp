/*
 * Formats raw interface values, namely status, hardware address and link speed, as the texts shown
 * for an adapter.
 */
#include "collect/native_net_text.hpp"

#include <cstdio>

namespace vuko {

namespace {

// [string] of a double in PowerShell: up to 15 significant digits.
std::string doubleText(double value) {
    // Ample room: 15 digits, a sign, a point and an exponent stay well under 40 characters.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15G", value);
    return buf;
}

}  // namespace

std::string adapterStatusText(int operStatus, bool adminUp, bool mediaDisconnected) {
    // The order decides: an administratively disabled interface is "Disabled" whatever else it
    // reports, and one that is up is "Up" even if its media flag says disconnected.
    if (!adminUp) return "Disabled";
    const auto status = static_cast<OperStatus>(operStatus);
    if (status == OperStatus::Up) return "Up";
    if (mediaDisconnected) return "Disconnected";
    switch (status) {
        case OperStatus::Down: return "Down";
        case OperStatus::Testing: return "Testing";
        case OperStatus::Dormant: return "Dormant";
        case OperStatus::NotPresent: return "Not Present";
        case OperStatus::LowerLayerDown: return "LowerLayerDown";
        default: return "Unknown";
    }
}

std::string macText(const unsigned char* bytes, size_t length) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        if (i > 0) out += '-';
        // High four bits first, so byte 0x0A becomes "0A" and keeps its leading zero.
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 0xF];
    }
    return out;
}

std::string linkSpeedText(uint64_t bitsPerSecond) {
    struct Unit {
        double size;
        const char* name;
    };
    // Largest first, since the loop takes the first unit that fits: 2500000000 gives "2.5 Gbps"
    // and 866700000 gives "866.7 Mbps".
    static const Unit units[] = {{1e9, " Gbps"}, {1e6, " Mbps"}, {1e3, " Kbps"}};
    const double speed = static_cast<double>(bitsPerSecond);
    for (const Unit& u : units) {
        if (speed >= u.size) return doubleText(speed / u.size) + u.name;
    }
    // Speeds below 1000 end here, including 0, which reads "0 bps".
    return std::to_string(bitsPerSecond) + " bps";
}

}  // namespace vuko
