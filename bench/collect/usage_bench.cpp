// What the data-usage totals add to a monitor pass: the bytes of 8 adapters
// since the previous reading, added to the day under way.
#include <benchmark/benchmark.h>

#include "collect/usage.hpp"

namespace {

std::vector<vuko::Adapter> adapters(uint64_t step) {
    std::vector<vuko::Adapter> list(8);
    for (size_t i = 0; i < list.size(); ++i) {
        list[i].Name = "Ethernet " + std::to_string(i);
        list[i].InBytes = 1000000000ULL * (i + 1) + step * 1234567ULL;
        list[i].OutBytes = list[i].InBytes / 3;
    }
    return list;
}

void UsageOfAPass(benchmark::State& state) {
    vuko::TrafficUsage usage;
    const std::vector<vuko::Adapter> readings[2] = {adapters(0), adapters(1)};
    const vuko::PreviousReadings previous = vuko::rememberReadings(readings[0]);
    int64_t s = 1741170000;
    for (auto _ : state) {
        const auto from = vuko::ZonedTime::fromUnixNanos(s * 1000000000LL, 10800);
        const auto to = vuko::ZonedTime::fromUnixNanos((s + 4) * 1000000000LL, 10800);
        vuko::addUsage(usage, vuko::bytesMoved(readings[1], previous), from, to);
        s += 4;
    }
    state.counters["days"] = static_cast<double>(usage.Days.size());
}
BENCHMARK(UsageOfAPass);

}  // namespace
