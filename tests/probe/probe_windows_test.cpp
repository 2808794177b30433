// The probes' Windows side under Wine, on loopback only: echo requests,
// the forward table, a name looked up, and the monitor's thread from its
// start to the file it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <sstream>
#include <filesystem>
#include <fstream>

#include "core/files.hpp"
#include "core/win32_windows.hpp"
#include "probe/echo_windows.hpp"
#include "probe/quality_monitor_windows.hpp"
#include "probe/resolve_windows.hpp"
#include "probe/routes_windows.hpp"

namespace vuko {
namespace {

using namespace std::chrono_literals;

// parseIpv4 gives an optional that is dereferenced unchecked, so only well-formed literals may be
// passed here.
Ipv4Address ip(const char* text) { return *parseIpv4(text); }

TEST(IcmpEchoer, BothLoopbackTargetsAnswerAtOnceWithoutPayload) {
    IcmpEchoer echoer;
    // An empty text means the echoer can send. Stopping here shows the reason itself instead of a
    // row of failed echoes below.
    ASSERT_EQ(echoer.unusable(), "");
    const auto started = std::chrono::steady_clock::now();
    const ProbeEchoes echoes = echoer.echo(ProbeTargets{ip("127.0.0.2"), ip("127.0.0.1")}, 1000ms);
    // The bound equals the timeout handed to echo(). A call that got both answers but still sat
    // out its full wait would fail here, though the round-trip times alone would look right.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1000ms) << "answered, not timed out";
    EXPECT_TRUE(echoes.gateway.sent);
    EXPECT_TRUE(echoes.internet.sent);
    // Both are assertions because the value of an empty optional must not be read: the internet
    // time is dereferenced just below.
    ASSERT_TRUE(echoes.gateway.rttMs) << "127.0.0.2 did not answer";
    ASSERT_TRUE(echoes.internet.rttMs) << "127.0.0.1 did not answer";
    // Zero is a valid time, since loopback can answer in less than a millisecond.
    EXPECT_GE(*echoes.internet.rttMs, 0);
    EXPECT_LT(*echoes.internet.rttMs, 1000);
}

TEST(IcmpEchoer, NoGatewayKnownSendsToTheHostAlone) {
    IcmpEchoer echoer;
    // Without a gateway the slot stays in the result with sent false, which tells "not asked"
    // apart from "asked and lost".
    const ProbeEchoes echoes = echoer.echo(ProbeTargets{std::nullopt, ip("127.0.0.1")}, 1000ms);
    EXPECT_FALSE(echoes.gateway.sent);
    // This tests that the optional holds a time, not that the time is nonzero; an answer in 0 ms
    // passes.
    EXPECT_TRUE(echoes.internet.rttMs);
}

// Linux's main routing table as Wine sees it (Z: is the root), in host
// byte order; none when this is not Wine.
std::optional<std::vector<Ipv4Route>> linuxRoutes() {
    // On a plain Windows system this path cannot be read. The failure becomes nullopt, which the
    // caller turns into a skipped comparison rather than a failed test.
    const Result<std::string> text = readFile("Z:\\proc\\net\\route");
    if (!text) return std::nullopt;
    std::vector<Ipv4Route> routes;
    std::istringstream lines(*text);
    std::string line;
    std::getline(lines, line);  // the heading
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags, refs, use, metric, mask;
        // The mask is the eighth column, so the ones between are read merely to reach it. A line
        // with fewer fields is passed over.
        if (!(fields >> iface >> destination >> gateway >> flags >> refs >> use >> metric >> mask)) continue;
        // Little-endian hex of the network-order address.
        const auto address = [](const std::string& hex) { return Ipv4Address{ntohl(std::stoul(hex, nullptr, 16))}; };
        routes.push_back(Ipv4Route{address(destination), std::popcount(address(mask).value), address(gateway),
                                   std::stoull(metric), true});
    }
    return routes;
}

TEST(ForwardTable, HoldsEveryIpv4RouteOfTheSystem) {
    const Result<std::vector<Ipv4Route>> routes = readIpv4Routes();
    ASSERT_TRUE(routes) << routes.error().text;
    ASSERT_FALSE(routes->empty());
    for (const Ipv4Route& r : *routes) {
        EXPECT_GE(r.prefixLength, 0);
        EXPECT_LE(r.prefixLength, 32);
        // The bits below the prefix: for /24 the shift leaves 0xFF, for /0 all 32 bits. A /32 has
        // none and needs its own branch, because shifting a 32-bit value by 32 is undefined.
        const uint32_t hostBits = r.prefixLength == 32 ? 0 : ~uint32_t{0} >> r.prefixLength;
        EXPECT_EQ(r.prefix.value & hostBits, 0u) << ipv4Text(r.prefix) << "/" << r.prefixLength;
    }
    const std::optional<std::vector<Ipv4Route>> linux = linuxRoutes();
    // GTEST_SKIP leaves the test at this point, so the range and host-bit checks above still run
    // on any Windows system.
    if (!linux) GTEST_SKIP() << "not under Wine: no Linux table to compare with";
    ASSERT_FALSE(linux->empty());
    for (const Ipv4Route& expected : *linux) {
        // Metric and interface state are left out of the comparison: a route counts as found when
        // prefix, length and next hop agree.
        const auto same = [&](const Ipv4Route& r) {
            return r.prefix == expected.prefix && r.prefixLength == expected.prefixLength &&
                   r.nextHop == expected.nextHop;
        };
        // The check goes one way. Each Linux route must appear in the table read, but the table
        // may hold further routes without failing.
        EXPECT_NE(std::find_if(routes->begin(), routes->end(), same), routes->end())
            << ipv4Text(expected.prefix) << "/" << expected.prefixLength << " via " << ipv4Text(expected.nextHop);
    }
    // The system's own choice for an address of the first route.
    const Ipv4Route& first = linux->front();
    // The prefix of the first route is itself an address inside that route, so at least one entry
    // matches. A longer match may win, which is why the length is compared with "at least" and not
    // for equality.
    const std::optional<Ipv4Route> chosen = chooseRoute(*routes, first.prefix);
    ASSERT_TRUE(chosen);
    EXPECT_GE(chosen->prefixLength, first.prefixLength);
}

TEST(Resolver, LocalhostIsTheLoopbackAddress) {
    const Result<Ipv4Address> found = resolveIpv4("localhost");
    ASSERT_TRUE(found) << found.error().text;
    EXPECT_EQ(*found, ip("127.0.0.1"));
}

// A data folder of the test's own, removed afterwards.
struct TempFolder {
    // The process id keeps test programs running side by side apart. Tests within one process
    // share the name, so each relies on the one before having removed its folder.
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("vuko-probe-" + std::to_string(GetCurrentProcessId()));
    TempFolder() { std::filesystem::create_directories(path); }
    ~TempFolder() {
        // The error_code form does not throw on a failed removal; an exception leaving a
        // destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string text() const { return pathText(path); }
};

TEST(QualityMonitorThread, ProbesLoopbackUntilDoneAndLeavesItsFile) {
    TempFolder folder;
    quality::QualitySettings settings;
    // A short interval lets three rounds fit well inside the deadline below.
    settings.interval = 1s;
    settings.host = "127.0.0.1";
    settings.gateway = "127.0.0.2";
    // The detached thread may still be ending after the test: its signal
    // outlives it, as App::done outlives the program's.
    DoneSignal& done = *new DoneSignal;
    // Static for the same reason as the signal above: the hook may still run on the detached
    // thread after this function has returned, and a local counter would be gone by then. Being
    // static, it needs no capture.
    static std::atomic<int> rounds{0};
    QualityHooks hooks;
    hooks.roundDone = [] { ++rounds; };
    const std::shared_ptr<QualityMonitor> monitor = startQualityMonitor(settings, folder.text(), done, hooks);
    // The loop ends as soon as three rounds are in; the 20 s matter just when the thread is stuck
    // or very slow, and then the assertion below fails instead of the test hanging.
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (rounds < 3 && std::chrono::steady_clock::now() < until) Sleep(50);
    ASSERT_GE(rounds.load(), 3);
    // The thread goes on probing while these lines run, so counts are compared with "at least".
    // Losses are different: on loopback none are expected, however many rounds have passed.
    EXPECT_GE(monitor->changes(), 3u);
    const quality::QualityView view = monitor->view();
    EXPECT_EQ(view.targets[quality::targetIndex(quality::Target::internet)].address, "127.0.0.1");
    EXPECT_EQ(view.targets[quality::targetIndex(quality::Target::gateway)].address, "127.0.0.2");
    EXPECT_GE(view.targets[quality::targetIndex(quality::Target::internet)].sentSinceStart, 3u);
    EXPECT_EQ(view.targets[quality::targetIndex(quality::Target::internet)].lostSinceStart, 0u);
    // The order matters: done is closed first, then finish() must report success, and only after
    // that is the file looked for. Looking earlier would race with the thread's last save.
    done.close();
    ASSERT_TRUE(monitor->finish());
    EXPECT_TRUE(pathExists(qualityPath(folder.text())));
    // The folder started out empty, so a missing file at the start must not be told as a loading
    // problem.
    EXPECT_EQ(monitor->loadNotice(), "");
}

TEST(QualityMonitorThread, OffItStartsNoThreadAndWritesNothing) {
    TempFolder folder;
    quality::QualitySettings settings;
    settings.enabled = false;
    settings.host = "127.0.0.1";
    // A plain local is enough here, as is the captured counter: no thread is started that could
    // outlive them.
    DoneSignal done;
    std::atomic<int> rounds{0};
    QualityHooks hooks;
    hooks.roundDone = [&rounds] { ++rounds; };
    const std::shared_ptr<QualityMonitor> monitor = startQualityMonitor(settings, folder.text(), done, hooks);
    // That nothing happens can be shown only by waiting; a thread started by mistake gets 1.5 s to
    // count a round.
    Sleep(1500);
    EXPECT_EQ(rounds.load(), 0);
    EXPECT_EQ(monitor->view().state, quality::QualityState::off);
    // finish() must succeed although done was never closed, since there is no thread to end.
    ASSERT_TRUE(monitor->finish());
    EXPECT_FALSE(pathExists(qualityPath(folder.text())));
}

TEST(QualityMonitorThread, AFileNotReadInFullIsToldAndLeftAsItWas) {
    TempFolder folder;
    const std::string path = qualityPath(folder.text());
    {
        // The inner block closes the stream, so the cut-off JSON is on disk before the monitor
        // reads it.
        std::ofstream damaged(std::filesystem::path(path), std::ios::binary);
        damaged << "{\"version\": 1, \"outages\": [";
    }
    quality::QualitySettings off;
    // Turned off, the monitor still loads the stored file and has a notice about it, so past
    // records and their damage show even when nothing is probed.
    off.enabled = false;
    DoneSignal done;
    const std::shared_ptr<QualityMonitor> monitor = startQualityMonitor(off, folder.text(), done, QualityHooks{});
    // A part of the message is searched for, so the notice may carry more detail around it. It is
    // asked for straight after the start, without waiting.
    EXPECT_NE(monitor->loadNotice().find("İnternet kalitesi kaydı tam okunamadı"), std::string::npos)
        << monitor->loadNotice();
    EXPECT_TRUE(pathExists(path)) << "nothing written over it";
}

}  // namespace
}  // namespace vuko
