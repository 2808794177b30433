// Saving traffic-usage.json at its largest: 400 days of 8 adapters.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/storage.hpp"
#include "core/usage.hpp"

namespace {

// The file at its largest: 400 days of 8 adapters.
vuko::TrafficUsage fullUsage() {
    // Makes 3,200 entries, each under its own day and name. The values run from 0 up to 399 << 30,
    // about 428 billion, which needs 64 bits, so short and long numbers are both written.
    vuko::TrafficUsage usage;
    for (int64_t day = 0; day < 400; ++day)
        for (int a = 0; a < 8; ++a)
            vuko::addToDay(usage, vuko::usageDateOfDay(20000 + day),
                           {"Ethernet " + std::to_string(a), uint64_t(day) << 30, uint64_t(a) << 28});
    return usage;
}

void SaveUsage400Days(benchmark::State& state) {
    const vuko::TrafficUsage usage = fullUsage();
    // The name differs from the load benchmark's, so neither benchmark overwrites or removes the
    // other's file.
    const std::string path =
        (std::filesystem::temp_directory_path() / "vuko-bench-traffic-usage.json").string();
    for (auto _ : state) benchmark::DoNotOptimize(vuko::saveJSON(path, usage));
    std::filesystem::remove(path);
}
BENCHMARK(SaveUsage400Days)->Unit(benchmark::kMillisecond);

void EncodeUsage400Days(benchmark::State& state) {
    const vuko::TrafficUsage usage = fullUsage();
    // Encodes in memory only, so the gap to the saving benchmark shows what storing the text
    // costs.
    for (auto _ : state) benchmark::DoNotOptimize(vuko::json::encodeJson(usage, true));
}
BENCHMARK(EncodeUsage400Days)->Unit(benchmark::kMillisecond);

void LoadUsage400Days(benchmark::State& state) {
    const vuko::TrafficUsage usage = fullUsage();
    const std::string path =
        (std::filesystem::temp_directory_path() / "vuko-bench-traffic-usage-load.json").string();
    (void)vuko::saveJSON(path, usage);
    for (auto _ : state) {
        // A fresh object for each pass, so no pass loads into entries left by the one before.
        vuko::TrafficUsage read;
        benchmark::DoNotOptimize(vuko::loadJSON(path, read));
    }
    std::filesystem::remove(path);
}
BENCHMARK(LoadUsage400Days)->Unit(benchmark::kMillisecond);

}  // namespace
