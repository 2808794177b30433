// The texts Get-NetAdapter shows for an adapter's status, MAC address and
// link speed, made from the figures of the interface table: the adapter
// list read in-process then reads as the script's does (the overview counts
// the adapters whose status is "Up"), and the development stand-in prints
// the same texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vuko {

// Interface operational states as the interface table numbers them.
enum class OperStatus : int {
    Up = 1,
    Down = 2,
    Testing = 3,
    Unknown = 4,
    Dormant = 5,
    NotPresent = 6,
    LowerLayerDown = 7,
};

// "Up", "Disconnected", "Disabled", "Not Present", …
std::string adapterStatusText(int operStatus, bool adminUp, bool mediaDisconnected);

// "00-15-5D-01-02-03"; empty when the adapter has no physical address.
std::string macText(const unsigned char* bytes, size_t length);

// "1 Gbps", "100 Mbps", "2.5 Gbps", "0 bps": the largest unit that fits,
// the number as PowerShell prints a double.
std::string linkSpeedText(uint64_t bitsPerSecond);

}  // namespace vuko
