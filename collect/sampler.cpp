/*
 * Turns raw processor and memory readings into one sample. Processor load comes from the change
 * since the previous reading, so the caller must keep passing the same counters.
 */
#include "collect/sampler.hpp"

#include <algorithm>

namespace vuko {

namespace {

constexpr double kBytesToGB = 1.0 / (1024.0 * 1024.0 * 1024.0);

double cpuLoad(CpuCounters& counters, const std::optional<SystemTimes>& times) {
    if (!times) return 0;  // the previous reading stays for the next call
    const uint64_t idle = times->idle;
    const uint64_t total = times->kernel + times->user;
    double cpu = 0;
    // Without an earlier reading, or when total time has not grown or idle time went back, the
    // load is 0 and this reading becomes the next base.
    if (counters.prevTotal != 0 && counters.prevTotal < total && idle >= counters.prevIdle) {
        const uint64_t deltaTotal = total - counters.prevTotal;
        const uint64_t deltaIdle = idle - counters.prevIdle;
        // A total delta of 200 with 50 idle gives 75 percent.
        cpu = static_cast<double>(deltaTotal - deltaIdle) * 100.0 / static_cast<double>(deltaTotal);
    }
    counters.prevIdle = idle;
    counters.prevTotal = total;
    return cpu;
}

}  // namespace

PerformanceSample computePerformance(CpuCounters& counters, const std::optional<SystemTimes>& times,
                                     const std::optional<MemoryStatus>& memory) {
    PerformanceSample s;
    s.cpu = cpuLoad(counters, times);
    // Zero total memory counts as a failed reading: the memory fields stay 0.
    if (!memory || memory->totalPhysical == 0) return s;
    s.cpu = std::max(0.0, std::min(100.0, s.cpu));
    s.memLoad = static_cast<double>(memory->load);
    s.totalGB = static_cast<double>(memory->totalPhysical) * kBytesToGB;
    s.usedGB = static_cast<double>(memory->totalPhysical - memory->availPhysical) * kBytesToGB;
    return s;
}

}  // namespace vuko
