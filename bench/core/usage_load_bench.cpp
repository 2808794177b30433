// Loading traffic-usage.json whatever it holds: two days of 100,000 to
// 400,000 adapter names each (a damaged file; a machine has a handful; two
// days of 400,000 come near the 64 MiB a stored file may have), with the
// peak of heap memory the load takes. Goal: 400,000 names a day in under
// 1 s, the time growing in step with the names.
//
// The load reads and merges every name before a day is held to its limit,
// so these figures are those of the whole work: the second benchmark
// repeats 64 names, so the limit never applies, and the third merges
// distinct names with no limit at all.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <string>

#include "bench/core/heap_count.hpp"
#include "core/storage.hpp"
#include "core/usage.hpp"

namespace {

constexpr int kDays = 2;

// perDay entries a day, named from `distinct` names.
std::vector<vuko::AdapterUsage> dayOfNames(int64_t perDay, int64_t distinct) {
    std::vector<vuko::AdapterUsage> adapters;
    adapters.reserve(size_t(perDay));
    for (int64_t i = 0; i < perDay; ++i)
        adapters.push_back({"Sanal bağdaştırıcı " + std::to_string(i % distinct),
                            uint64_t(i) * 2654435761u % 1000000000u, uint64_t(i)});
    return adapters;
}

// Written once per size, compact, as a damaged or hand-made file would be.
const std::string& usageFile(int64_t perDay, int64_t distinct) {
    static std::map<std::pair<int64_t, int64_t>, std::string> files;
    std::string& path = files[{perDay, distinct}];
    if (path.empty()) {
        vuko::TrafficUsage usage;
        for (int day = 0; day < kDays; ++day)
            usage.Days.push_back({vuko::usageDateOfDay(20400 + day), dayOfNames(perDay, distinct)});
        path = (std::filesystem::temp_directory_path() /
                ("vuko-usage-names-" + std::to_string(perDay) + "-" + std::to_string(distinct) + ".json"))
                   .string();
        (void)vuko::writeFile(path, *vuko::json::encodeJson(usage, false), vuko::kOwnerOnlyFile);
    }
    return path;
}

void load(benchmark::State& state, int64_t perDay, int64_t distinct) {
    const std::string& path = usageFile(perDay, distinct);
    size_t peakBytes = 0, held = 0;
    for (auto _ : state) {
        peakBytes = std::max(peakBytes, heap::peakDuring([&] {
            vuko::TrafficUsage usage;
            (void)vuko::loadJSON(path, usage);
            held = usage.Days.empty() ? 0 : usage.Days.back().Adapters.size();
            benchmark::DoNotOptimize(usage.Days.data());
        }));
    }
    state.counters["names_per_day"] = static_cast<double>(perDay);
    state.counters["kept_per_day"] = static_cast<double>(held);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    state.counters["peak_heap_MB"] = static_cast<double>(peakBytes) / (1 << 20);
}

void LoadUsageDistinctNamesPerDay(benchmark::State& state) {
    load(state, state.range(0), state.range(0));
}

void LoadUsage64NamesRepeatedPerDay(benchmark::State& state) {
    load(state, state.range(0), int64_t(vuko::kUsageAdapterLimit));
}

void MergeDistinctNamesWithoutLimit(benchmark::State& state) {
    const std::vector<vuko::AdapterUsage> names = dayOfNames(state.range(0), state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<vuko::AdapterUsage> day = names;
        state.ResumeTiming();
        benchmark::DoNotOptimize(vuko::mergeAdapters(day, std::numeric_limits<size_t>::max()));
    }
}

}  // namespace

BENCHMARK(LoadUsageDistinctNamesPerDay)->Arg(100000)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadUsage64NamesRepeatedPerDay)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(MergeDistinctNamesWithoutLimit)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);
