// Loading and saving history.json at its largest: 60 audits with 120
// programs, 12 processes and 20 services each; and loading a hostile one:
// 1,000,000 empty objects in 3 MB, with the peak of heap memory it takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "bench/core/heap_count.hpp"
#include "core/app.hpp"
#include "core/storage.hpp"

namespace {

// Makes one audit with every list filled to the size being measured. n sets the time and with it
// the ID, so the 60 audits differ in both.
vuko::Snapshot fullAudit(int n) {
    vuko::Snapshot s;
    // One hour, 3600000000000 ns, between neighbours: audit 2 lies two hours after audit 0.
    s.At = vuko::ZonedTime::fromUnixNanos(1700000000000000000 + int64_t(n) * 3600000000000, 10800);
    s.ID = std::to_string(s.At.unixNanos());
    s.Computer = "MASA-PC";
    s.OS = "Microsoft Windows 11 Pro";
    s.OSBuild = "22631";
    s.Uptime = "2 gün 20 saat";
    s.CPU = "Intel(R) Core(TM) i7-10700 CPU @ 2.90GHz";
    s.GPU = "NVIDIA GeForce RTX 3060";
    s.TotalRAM = "31.9 GB";
    s.Firewall = "Domain: True, Private: True, Public: True";
    s.Antivirus = "Microsoft Defender: True / İmza zamanı: 12/14/2026 08:10:00";
    s.Gateway = "192.168.1.1";
    s.DNS = "192.168.1.1, 1.1.1.1";
    s.Disks = std::vector<vuko::Disk>{{"C:", "Yerel disk bölümü", 475.8, 120.4},
                                      {"D:", "Yerel disk bölümü", 931.5, 500.2}};
    // The list is optional and starts out absent, so it has to be created before the first
    // push_back; the same goes for Processes and Services below.
    s.Software.emplace();
    for (int i = 0; i < 120; ++i)
        s.Software->push_back({"Program <" + std::to_string(i) + "> & Co", "1." + std::to_string(i)});
    s.Processes.emplace();
    for (int i = 0; i < 12; ++i) s.Processes->push_back({"process" + std::to_string(i), "512 MB RAM"});
    s.Services.emplace();
    for (int i = 0; i < 20; ++i) s.Services->push_back({"Hizmet " + std::to_string(i), "Stopped"});
    vuko::Adapter a;
    a.Name = "Ethernet";
    a.Status = "Up";
    a.IPv4 = "192.168.1.20";
    a.InBytes = 123456789;
    a.HasPackets = true;
    s.Adapters = std::vector<vuko::Adapter>{a};
    return s;
}

// The static local runs its lambda at the first call only, so loading and saving share one file,
// and later calls just return the path.
std::string historyFile() {
    static const std::string path = [] {
        const auto dir = std::filesystem::temp_directory_path() / "vuko-history-bench";
        std::filesystem::create_directories(dir);
        std::vector<vuko::Snapshot> history;
        for (int i = 0; i < 60; ++i) history.push_back(fullAudit(i));
        const std::string file = (dir / "history.json").string();
        (void)vuko::saveJSON(file, history);
        return file;
    }();
    return path;
}

void loadHistory(benchmark::State& state) {
    const std::string file = historyFile();
    for (auto _ : state) {
        // A new vector each round, so every load starts from nothing; freeing it is part of the
        // time measured.
        std::vector<vuko::Snapshot> history;
        (void)vuko::loadJSON(file, history);
        benchmark::DoNotOptimize(history.data());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}

void saveHistory(benchmark::State& state) {
    const std::string file = historyFile();
    // Loaded once outside the loop. Each round then writes the same content back, which leaves the
    // file fit for loadHistory.
    std::vector<vuko::Snapshot> history;
    (void)vuko::loadJSON(file, history);
    for (auto _ : state) benchmark::DoNotOptimize(vuko::saveJSON(file, history).ok());
}

// Writes the file once per run, as historyFile does. Its size follows from the text: 2000000 bytes
// of braces, 999999 commas and 2 brackets make 3000001 bytes.
std::string millionEmptyObjectsFile() {
    static const std::string path = [] {
        const auto dir = std::filesystem::temp_directory_path() / "vuko-history-bench";
        std::filesystem::create_directories(dir);
        std::string text = "[";
        for (int i = 0; i < 1000000; ++i) text += i ? ",{}" : "{}";
        text += "]";
        const std::string file = (dir / "empty-objects.json").string();
        (void)vuko::writeFile(file, text, vuko::kOwnerOnlyFile);
        return file;
    }();
    return path;
}

// Goal: under 1 s and under 100 MB.
void loadMillionEmptyObjects(benchmark::State& state) {
    // Fetched before measuring starts, so the memory used to build the text doesn't count towards
    // the peak.
    const std::string file = millionEmptyObjectsFile();
    size_t peakBytes = 0;
    for (auto _ : state) {
        // The vector lives inside the lambda, so its memory is counted and is freed again before
        // the next round takes its baseline. The highest round is kept.
        peakBytes = std::max(peakBytes, heap::peakDuring([&] {
            std::vector<vuko::Snapshot> history;
            (void)vuko::loadJSON(file, history);
            benchmark::DoNotOptimize(history.data());
        }));
    }
    // Divided by 1048576, so both counters are in binary megabytes: the 3000001-byte file shows as
    // about 2.86.
    state.counters["peak_heap_MB"] = static_cast<double>(peakBytes) / (1 << 20);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
}

}  // namespace

BENCHMARK(loadHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(saveHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(loadMillionEmptyObjects)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
