// Time to render the HTML and CSV reports of a full audit with 120 programs.
#include <benchmark/benchmark.h>

#include <string>

#include "reports/csv_report.hpp"
#include "reports/html_report.hpp"

namespace {

vuko::Snapshot bigAudit() {
    vuko::Snapshot s;
    // A fixed moment instead of the clock, so each run renders the same text; the offset is in
    // seconds, 3 * 3600 = 10800.
    s.At = vuko::ZonedTime::fromCivil(vuko::CivilTime{2025, 3, 5, 14, 7, 9, 0}, 3 * 3600);
    s.Computer = "MASA-PC";
    s.OS = "Microsoft Windows 11 Pro";
    s.OSBuild = "22631";
    s.Uptime = "2 gün 3 saat";
    s.CPU = "Intel(R) Core(TM) i7-10700 CPU @ 2.90GHz";
    s.GPU = "NVIDIA GeForce RTX 3060";
    s.TotalRAM = "15.9 GB";
    s.Mainboard = "ASUSTeK COMPUTER INC. PRIME B560M-A";
    s.Manufacturer = "ASUS";
    s.Model = "System Product Name";
    s.BIOS = "1601";
    s.Firewall = "Domain: Açık, Private: Açık, Public: Açık";
    s.Antivirus = "Gerçek zamanlı koruma açık, imza: 05.03.2025 08:12";
    s.Gateway = "192.168.1.1";
    s.DNS = "192.168.1.1, 8.8.8.8";
    s.Disks = std::vector<vuko::Disk>{{"C:", "Yerel disk bölümü", 475.8, 120.3},
                                      {"D:", "Yerel disk bölümü", 931.5, 612.9}};
    vuko::Adapter a;
    a.Name = "Ethernet";
    a.Status = "Up";
    a.IPv4 = "192.168.1.20";
    a.MAC = "AA-BB-CC-DD-EE-FF";
    // Three copies of one adapter give the reports several entries to render, though their texts
    // are alike.
    s.Adapters = std::vector<vuko::Adapter>{a, a, a};
    std::vector<vuko::Software> programs;
    // The names run from #0 to #119, so no two are equal, and each holds an ampersand, a character
    // that HTML text has to escape.
    for (int i = 0; i < 120; ++i)
        programs.push_back({"Microsoft Visual C++ 2015-2022 Redistributable (x64) & Tools #" +
                                std::to_string(i),
                            "14.38.33130." + std::to_string(i)});
    s.Software = std::move(programs);
    return s;
}

void BM_RenderHTML(benchmark::State& state) {
    const vuko::Snapshot audit = bigAudit();
    // The report's day is taken from the audit itself, which keeps the HTML independent of the day
    // the benchmark runs.
    const vuko::ZonedTime day = audit.At;
    // The audit is built once before the loop, so the time measured is that of rendering and not
    // of filling 120 programs.
    for (auto _ : state) benchmark::DoNotOptimize(vuko::renderHTMLReport(audit, day));
}
BENCHMARK(BM_RenderHTML)->Unit(benchmark::kMicrosecond);

void BM_RenderCSV(benchmark::State& state) {
    const vuko::Snapshot audit = bigAudit();
    for (auto _ : state) benchmark::DoNotOptimize(vuko::renderCSVReport(audit));
}
BENCHMARK(BM_RenderCSV)->Unit(benchmark::kMicrosecond);

}  // namespace
