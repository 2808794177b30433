// One reading of processor load and physical-memory use.
#pragma once

#include <cstdint>
#include <optional>

namespace vuko {

struct PerformanceSample {
    double cpu = 0;      // percent, share of non-idle time since the previous reading
    double memLoad = 0;  // percent of physical memory in use
    double totalGB = 0;  // physical memory, GB of 2^30 bytes
    double usedGB = 0;
};

// The three counters of GetSystemTimes, in 100-nanosecond units; kernel
// time includes idle time.
struct SystemTimes {
    uint64_t idle = 0;
    uint64_t kernel = 0;
    uint64_t user = 0;
};

// The fields of MEMORYSTATUSEX the sampler reads.
struct MemoryStatus {
    uint32_t load = 0;
    uint64_t totalPhysical = 0;
    uint64_t availPhysical = 0;
};

// The previous successful GetSystemTimes reading; prevTotal 0 means none.
struct CpuCounters {
    uint64_t prevIdle = 0;
    uint64_t prevTotal = 0;
};

// The sampler's arithmetic: times and memory are empty when their Win32
// call failed. Updates counters after a successful times reading.
PerformanceSample computePerformance(CpuCounters& counters, const std::optional<SystemTimes>& times,
                                     const std::optional<MemoryStatus>& memory);

// Reads Windows; keeps the previous CPU reading for the whole process.
// Windows only (sampler_windows.cpp).
PerformanceSample performance();

}  // namespace vuko
