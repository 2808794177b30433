#include <mutex>

#include "collect/sampler.hpp"
#include "core/win32_windows.hpp"

namespace vuko {

namespace {

uint64_t counter(const FILETIME& t) {
    return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

}  // namespace

PerformanceSample performance() {
    // Each call reads and replaces the previous reading, so calls are
    // serialised should more than one task ever sample.
    static std::mutex mutex;
    static CpuCounters counters;
    std::lock_guard lock(mutex);

    std::optional<SystemTimes> times;
    FILETIME idle{}, kernel{}, user{};
    if (GetSystemTimes(&idle, &kernel, &user))
        times = SystemTimes{counter(idle), counter(kernel), counter(user)};

    std::optional<MemoryStatus> memory;
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    if (GlobalMemoryStatusEx(&status))
        memory = MemoryStatus{status.dwMemoryLoad, status.ullTotalPhys, status.ullAvailPhys};

    return computePerformance(counters, times, memory);
}

}  // namespace vuko
