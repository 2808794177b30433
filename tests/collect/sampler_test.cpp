/*
 * Checks how computePerformance turns two successive readings of the system times into a CPU
 * percentage and a memory status into gigabytes. CpuCounters carries the previous reading from
 * call to call and is updated in place. The total is kernel plus user time, and kernel time
 * already includes idle time, so the busy share is total growth less idle growth.
 */
#include "collect/sampler.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vuko {
namespace {

// 16 GiB in total and 4 GiB available, hence the 12 GB in use expected below.
const MemoryStatus kMemory{75, 17179869184ULL, 4294967296ULL};

TEST(Sampler, FirstCallHasNoCpuButFillsMemory) {
    CpuCounters c;
    const PerformanceSample s = computePerformance(c, SystemTimes{100, 300, 100}, kMemory);
    EXPECT_EQ(s.cpu, 0);
    EXPECT_EQ(s.memLoad, 75);
    EXPECT_EQ(s.totalGB, 16.0);
    EXPECT_EQ(s.usedGB, 12.0);
    EXPECT_EQ(c.prevIdle, 100u);
    EXPECT_EQ(c.prevTotal, 400u);
}

TEST(Sampler, CpuIsNonIdleShareOfTheInterval) {
    CpuCounters c{1000, 5000};
    // Δtotal 400, Δidle 100.
    const PerformanceSample s = computePerformance(c, SystemTimes{1100, 5200, 200}, kMemory);
    // (400 - 100) / 400 is 75 percent.
    EXPECT_EQ(s.cpu, 75);
    EXPECT_EQ(c.prevIdle, 1100u);
    EXPECT_EQ(c.prevTotal, 5400u);
}

TEST(Sampler, CountersThatDidNotAdvanceGiveZeroAndStillReplace) {
    const struct {
        SystemTimes times;
    } cases[] = {
        {{900, 5200, 200}},   // idle went back
        {{1000, 4000, 1000}}, // total did not grow
        {{1000, 3000, 0}},    // total went back
    };
    for (const auto& c : cases) {
        CpuCounters counters{1000, 5000};
        const PerformanceSample s = computePerformance(counters, c.times, kMemory);
        EXPECT_EQ(s.cpu, 0);
        // The new reading is stored even though it gave no percentage, so the next interval starts
        // from it.
        EXPECT_EQ(counters.prevIdle, c.times.idle);
        EXPECT_EQ(counters.prevTotal, c.times.kernel + c.times.user);
    }
}

TEST(Sampler, FailedTimesKeepThePreviousReading) {
    CpuCounters c{1000, 5000};
    PerformanceSample s = computePerformance(c, std::nullopt, kMemory);
    EXPECT_EQ(s.cpu, 0);
    EXPECT_EQ(c.prevIdle, 1000u);
    EXPECT_EQ(c.prevTotal, 5000u);
    // The next good reading measures over the longer interval.
    s = computePerformance(c, SystemTimes{1200, 5600, 200}, kMemory);
    // Measured from the kept reading: total grew by 800 and idle by 200, so 600 / 800.
    EXPECT_EQ(s.cpu, 75);
}

TEST(Sampler, MemoryFailureReturnsCpuUnclampedAndZeros) {
    CpuCounters c{1000, 5000};
    // Idle grew more than total: unsigned wrap gives a huge value that is
    // only limited when memory was read.
    const SystemTimes odd{1500, 5100, 100};
    // Total grew by 200 and idle by 500, so 200 - 500 wraps below zero.
    PerformanceSample s = computePerformance(c, odd, std::nullopt);
    EXPECT_GT(s.cpu, 100);
    EXPECT_EQ(s.memLoad, 0);
    EXPECT_EQ(s.totalGB, 0);
    EXPECT_EQ(s.usedGB, 0);

    c = CpuCounters{1000, 5000};
    s = computePerformance(c, odd, MemoryStatus{50, 0, 0});  // no physical memory reported
    EXPECT_GT(s.cpu, 100);
    EXPECT_EQ(s.memLoad, 0);

    c = CpuCounters{1000, 5000};
    s = computePerformance(c, odd, kMemory);
    EXPECT_EQ(s.cpu, 100);
}

// The differences are again 400 and 100. They must be taken as integers: near 2^64 neighbouring
// doubles lie 2048 apart and would swallow them.
TEST(Sampler, UnsignedArithmeticOnLargeCounters) {
    const uint64_t big = std::numeric_limits<uint64_t>::max() - 1000;
    CpuCounters c{big - 400, big - 400};
    const PerformanceSample s = computePerformance(c, SystemTimes{big - 300, big, 0}, kMemory);
    EXPECT_EQ(s.cpu, 75);
}

}  // namespace
}  // namespace vuko
