// One monitor pass without the child process: decoding an adapter report
// with 8 adapters, rates against the previous reading, publishing under the
// lock, alert and schedule checks.
#include <benchmark/benchmark.h>

#include <string>

#include "collect/adapters.hpp"
#include "collect/monitor.hpp"
#include "collect/traffic.hpp"

namespace {

// Builds the JSON text of one reading. A higher step moves the byte counters on, so two texts with
// different steps give the monitor something to compute rates from.
std::string report(uint64_t step) {
    std::string r = "{\"adapters\":[";
    for (int i = 0; i < 8; ++i) {
        if (i) r += ',';
        // Adapter 0 has 1000000000 bytes at step 0 and 1001234567 at step 1. The ULL keeps the
        // product in 64 bits; adapter 2 already reaches 3000000000, too much for a 32-bit int.
        const uint64_t base = 1000000000ULL * (i + 1) + step * 1234567ULL;
        r += "{\"name\":\"Ethernet " + std::to_string(i) +
             "\",\"description\":\"Intel(R) Ethernet Connection (7) I219-V #" + std::to_string(i) +
             "\",\"status\":\"Up\",\"ipv4\":\"192.168.1." + std::to_string(20 + i) +
             "\",\"mac\":\"00-11-22-33-44-5" + std::to_string(i) +
             "\",\"linkSpeed\":\"1 Gbps\",\"inBytes\":" + std::to_string(base) +
             ",\"outBytes\":" + std::to_string(base / 3) +
             ",\"hasPackets\":true,\"inPackets\":" + std::to_string(base / 1000) +
             ",\"outPackets\":" + std::to_string(base / 3000) + "}";
    }
    r += "],\"tcpCount\":42}";
    return r;
}

// Times the real LiveMonitor::pass with its clock, sampler, adapter source and notifications
// replaced by lambdas, so no system call for figures is in the result.
void MonitorPass(benchmark::State& state) {
    vuko::App app("/nonexistent/bench");
    // Built before the loop, so that only decoding them is timed.
    const std::string reports[2] = {report(0), report(1)};
    std::chrono::steady_clock::time_point mono{};
    uint64_t n = 0;
    vuko::MonitorDeps deps;
    // Both clocks advance 4 s per pass however fast the loop runs: n = 3 gives 12 s after the
    // start on each.
    deps.now = [&] {
        return vuko::PassTime{vuko::ZonedTime::fromUnixNanos(1741170000000000000LL + int64_t(n) * 4000000000LL, 10800),
                              mono};
    };
    deps.sample = [] { return vuko::PerformanceSample{23.4, 61, 15.9, 9.7}; };
    // Alternating the two texts makes the counters differ from the previous reading on every pass
    // after the first.
    deps.readAdapters = [&] { return vuko::decodeAdapterReport(reports[n % 2]); };
    deps.notifyTray = [](std::string_view, std::string_view) {};
    deps.startAudit = [] {};
    deps.waitTick = [] { return false; };
    vuko::LiveMonitor monitor(app, deps);
    for (auto _ : state) {
        monitor.pass();
        mono += std::chrono::seconds(4);
        ++n;
    }
    state.counters["adapters"] = static_cast<double>(app.live.Adapters.size());
}
BENCHMARK(MonitorPass);

void DecodeAdapterReport(benchmark::State& state) {
    const std::string r = report(0);
    for (auto _ : state) benchmark::DoNotOptimize(vuko::decodeAdapterReport(r));
    // Iterations times the text's length, from which the library reports bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * r.size()));
}
BENCHMARK(DecodeAdapterReport);

void TrafficSample(benchmark::State& state) {
    vuko::Live live;
    vuko::Result<vuko::AdapterReading> reading = vuko::decodeAdapterReport(report(0));
    live.Adapters = reading->adapters;
    std::vector<vuko::trafficPoint> history;
    vuko::ZonedTime last;
    int64_t s = 1741170000;
    for (auto _ : state) {
        // Time moves on one second per iteration, while history and last carry over from one call
        // to the next.
        live.At = vuko::ZonedTime::fromUnixNanos(s++ * 1000000000LL, 0);
        benchmark::DoNotOptimize(vuko::appendTrafficSample(history, last, live));
    }
}
BENCHMARK(TrafficSample);

}  // namespace
