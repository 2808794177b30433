// The collectors against Windows as Wine provides it, with the development
// stand-in for powershell.exe on PATH.
#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <thread>

#include "collect/adapters.hpp"
#include "collect/audit.hpp"
#include "collect/monitor.hpp"
#include "collect/sampler.hpp"
#include "collect/ticker.hpp"
#include "core/files.hpp"
#include "core/text.hpp"
#include "core/win32_windows.hpp"
#include "test_support.hpp"

namespace vuko {
namespace {

using namespace std::chrono_literals;
using testing_support::eventually;
using testing_support::TempApp;

std::wstring wide(std::string_view s) {
    const std::u16string w = toUtf16(s);
    return std::wstring(w.begin(), w.end());
}

std::string readPath() {
    wchar_t buffer[32768];
    const DWORD n = GetEnvironmentVariableW(L"PATH", buffer, 32768);
    return fromWide(std::wstring_view(buffer, n));
}

// build/<dir>/tools/powershell_standin, seen from build/<dir>/tests/collect.
std::string standinFolder() {
    const auto build = fsPath(ownProgramPath()).parent_path().parent_path().parent_path();
    return pathText(build / "tools" / "powershell_standin");
}

class WithStandin : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string folder = standinFolder();
        if (!pathExists(joinPath(folder, "powershell.exe")))
            GTEST_SKIP() << "powershell stand-in not built in " << folder;
        savedPath_ = readPath();
        SetEnvironmentVariableW(L"PATH", wide(folder + ";" + savedPath_).c_str());
    }
    void TearDown() override {
        if (!savedPath_.empty()) SetEnvironmentVariableW(L"PATH", wide(savedPath_).c_str());
    }

private:
    std::string savedPath_;
};

// Sends bytes over a loopback TCP connection so the loopback counters move.
void loopbackTraffic(size_t bytes) {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    int len = sizeof(addr);
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    SOCKET server = accept(listener, nullptr, nullptr);
    std::thread reader([server, bytes] {
        std::vector<char> buffer(64 * 1024);
        size_t got = 0;
        while (got < bytes) {
            const int n = recv(server, buffer.data(), static_cast<int>(buffer.size()), 0);
            if (n <= 0) break;
            got += n;
        }
    });
    const std::string block(64 * 1024, 'x');
    for (size_t sent = 0; sent < bytes; sent += block.size())
        send(client, block.data(), static_cast<int>(block.size()), 0);
    reader.join();
    closesocket(client);
    closesocket(server);
    closesocket(listener);
    WSACleanup();
}

TEST(Performance, ReadsWindowsFigures) {
    for (int i = 0; i < 2; ++i) {
        const PerformanceSample s = performance();
        EXPECT_GE(s.cpu, 0);
        EXPECT_LE(s.cpu, 100);
        EXPECT_GT(s.memLoad, 0);
        EXPECT_LE(s.memLoad, 100);
        EXPECT_GT(s.totalGB, 0);
        EXPECT_GT(s.usedGB, 0);
        EXPECT_LE(s.usedGB, s.totalGB);
    }
}

TEST_F(WithStandin, AdapterCountersGrow) {
    Result<AdapterReading> first = readNetAdapters(deadlineIn(kAdapterReadLimit));
    ASSERT_TRUE(first.ok()) << first.error().text;
    ASSERT_FALSE(first->adapters.empty());
    loopbackTraffic(2 * 1024 * 1024);
    Result<AdapterReading> second = readNetAdapters(deadlineIn(kAdapterReadLimit));
    ASSERT_TRUE(second.ok()) << second.error().text;

    std::map<std::string, Adapter> before;
    for (const Adapter& a : first->adapters) before[a.Name] = a;
    bool grew = false;
    for (const Adapter& a : second->adapters) {
        EXPECT_FALSE(a.Name.empty());
        EXPECT_EQ(a.DownMbps, 0);
        const auto it = before.find(a.Name);
        if (it == before.end()) continue;
        EXPECT_GE(a.InBytes, it->second.InBytes) << a.Name;
        EXPECT_GE(a.OutBytes, it->second.OutBytes) << a.Name;
        grew = grew || a.InBytes >= it->second.InBytes + 2 * 1024 * 1024;
    }
    EXPECT_TRUE(grew) << "no adapter counted the loopback traffic";
}

TEST_F(WithStandin, AuditNamesComputerAndSystem) {
    Result<Snapshot> s = scanPlatform();
    ASSERT_TRUE(s.ok()) << s.error().text;
    EXPECT_FALSE(s->Computer.empty());
    EXPECT_FALSE(s->OS.empty());
    EXPECT_TRUE(s->ID.empty());
    EXPECT_FALSE(s->Adapters.has_value());
}

TEST_F(WithStandin, ScanStoresTheAudit) {
    TempApp app;
    // scan(App&) with its platform audit tracked, so the App outlives the task.
    testing_support::TrackedAudit audit = testing_support::tracked([] { return scanPlatform(); });
    ASSERT_TRUE(scan(*app, std::move(audit.audit)));
    ASSERT_TRUE(audit.endedWithin(60s));
    std::shared_lock lock(app->mu);
    EXPECT_EQ(app->scanError, "");
    ASSERT_EQ(app->history.size(), 1u);
    EXPECT_FALSE(app->latest.Computer.empty());
    EXPECT_TRUE(pathExists(historyPath(*app)));
}

TEST_F(WithStandin, TwoRealPassesGiveRates) {
    TempApp app;
    std::mutex m;
    std::condition_variable cv;
    int passes = 0;
    std::vector<Live> published;

    // The production parts with a real 4-second ticker; only the wait also
    // reports each finished pass.
    Ticker ticker(kMonitorPeriod, [] { return std::chrono::steady_clock::now(); },
                  [&](Ticker::Clock::duration d) { return app->done.waitFor(d); });
    MonitorDeps deps;
    deps.now = [] { return PassTime{nowLocal(), std::chrono::steady_clock::now()}; };
    deps.sample = [] { return performance(); };
    deps.readAdapters = [] { return readNetAdapters(deadlineIn(kAdapterReadLimit)); };
    deps.notifyTray = [](std::string_view, std::string_view) {};
    deps.startAudit = [] {};
    deps.waitTick = [&] {
        {
            std::shared_lock lock(app->mu);
            std::lock_guard g(m);
            published.push_back(app->live);
            ++passes;
        }
        cv.notify_all();
        return ticker.next();
    };
    std::thread loop([&] { monitor(*app, deps); });
    {
        std::unique_lock lock(m);
        ASSERT_TRUE(cv.wait_for(lock, 30s, [&] { return passes >= 2; }));
    }
    app->done.close();
    loop.join();

    const Live& first = published[0];
    const Live& second = published[1];
    ASSERT_EQ(first.NetError, "");
    ASSERT_EQ(second.NetError, "");
    const int64_t gap = second.At.unixNanos() - first.At.unixNanos();
    EXPECT_GE(gap, 3500000000LL);
    EXPECT_LE(gap, 12000000000LL);
    EXPECT_GT(second.TotalMemGB, 0);
    ASSERT_FALSE(second.Adapters.empty());
    for (const Adapter& a : second.Adapters) {
        EXPECT_GE(a.DownMbps, 0) << a.Name;
        EXPECT_GE(a.UpMbps, 0) << a.Name;
        EXPECT_GE(a.DownPps, 0) << a.Name;
        EXPECT_GE(a.UpPps, 0) << a.Name;
    }
}

TEST_F(WithStandin, ProductionLoopEndsOnDone) {
    TempApp app;
    std::thread loop([&] { monitor(*app, [](std::string_view, std::string_view) {}, nullptr); });
    ASSERT_TRUE(eventually([&] {
        std::shared_lock lock(app->mu);
        return !app->live.At.isZero();
    }));
    const auto closed = std::chrono::steady_clock::now();
    app->done.close();
    loop.join();
    // The loop was waiting for a tick (or finishing a pass of at most 8 s).
    EXPECT_LT(std::chrono::steady_clock::now() - closed, 10s);
    std::shared_lock lock(app->mu);
    EXPECT_EQ(app->live.NetError, "");
}

}  // namespace
}  // namespace vuko
