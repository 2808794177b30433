// The collectors against Windows as Wine provides it, with the development
// stand-in for powershell.exe on PATH.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <thread>

#include "collect/adapter_source.hpp"
#include "collect/adapters.hpp"
#include "collect/audit.hpp"
#include "collect/monitor.hpp"
#include "collect/native_net.hpp"
#include "collect/native_net_list.hpp"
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

// The UTF-16 units are copied one for one, which works because wchar_t is 16 bits wide on Windows;
// a character outside the basic plane stays a surrogate pair.
std::wstring wide(std::string_view s) {
    const std::u16string w = toUtf16(s);
    return std::wstring(w.begin(), w.end());
}

// Returns PATH as the process sees it now. The call reports the length without the terminating
// null, and 0 when the variable is missing, which gives an empty string. The buffer holds the
// longest value Windows allows, so the length stays within it.
std::string readPath() {
    wchar_t buffer[32768];
    const DWORD n = GetEnvironmentVariableW(L"PATH", buffer, 32768);
    return fromWide(std::wstring_view(buffer, n));
}

// build/<dir>/tools/powershell_standin, seen from build/<dir>/tests/collect.
std::string standinFolder() {
    // The three parent steps strip the program's file name, then collect, then tests, leaving
    // build/<dir>. Moving the test program to another depth breaks this path.
    const auto build = fsPath(ownProgramPath()).parent_path().parent_path().parent_path();
    return pathText(build / "tools" / "powershell_standin");
}

class WithStandin : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string folder = standinFolder();
        // Checked before PATH is touched: a skipped test leaves savedPath_ empty, and TearDown,
        // which still runs after a skip, then has nothing to restore.
        if (!pathExists(joinPath(folder, "powershell.exe")))
            GTEST_SKIP() << "powershell stand-in not built in " << folder;
        savedPath_ = readPath();
        // The folder goes in front of the old value because the search takes the first match;
        // behind it, another powershell.exe on PATH would win.
        SetEnvironmentVariableW(L"PATH", wide(folder + ";" + savedPath_).c_str());
    }
    void TearDown() override {
        if (!savedPath_.empty()) SetEnvironmentVariableW(L"PATH", wide(savedPath_).c_str());
    }

private:
    std::string savedPath_;
};

// A listening socket and one connection to it on 127.0.0.1.
class LoopbackConnection {
public:
    // Builds the pair on a single thread. Any failing step returns early with server_ still
    // invalid, which is what open() reports, so a caller must check open() before sending.
    LoopbackConnection() {
        WSADATA data;
        started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        // The port stays 0, so the system picks a free one and tests running side by side do not
        // collide; getsockname then writes the chosen port back into addr for the connect below.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int len = sizeof(addr);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(listener_, 1) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        client_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        // The connect can finish before accept is called, because the listening socket's queue
        // completes the handshake. That is why no second thread is needed here.
        if (connect(client_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) return;
        server_ = accept(listener_, nullptr, nullptr);
    }
    ~LoopbackConnection() {
        // Sockets are closed before WSACleanup, which ends the use of Winsock they depend on.
        // Members that a failed constructor never filled are still INVALID_SOCKET and are skipped.
        for (SOCKET s : {client_, server_, listener_}) {
            if (s != INVALID_SOCKET) closesocket(s);
        }
        if (started_) WSACleanup();
    }
    bool open() const { return server_ != INVALID_SOCKET; }

    // Sends bytes from the client to the server end, which reads them all.
    void send(size_t bytes) {
        // Reading needs its own thread: the sends below block once the socket buffers are full, so
        // sending megabytes first and reading later on one thread would never finish.
        std::thread reader([this, bytes] {
            std::vector<char> buffer(64 * 1024);
            size_t got = 0;
            while (got < bytes) {
                const int n = recv(server_, buffer.data(), static_cast<int>(buffer.size()), 0);
                // Zero means the peer closed and a negative value means an error; either one ends
                // the loop, so the join cannot wait for bytes that will not come.
                if (n <= 0) break;
                got += n;
            }
        });
        const std::string block(64 * 1024, 'x');
        // Sends whole blocks of 64 KiB, so the amount is rounded up to a multiple of that: 2 MiB
        // is exactly 32 blocks, while 65537 bytes would go out as two.
        for (size_t sent = 0; sent < bytes; sent += block.size())
            ::send(client_, block.data(), static_cast<int>(block.size()), 0);
        // Waiting for the reader means the bytes have crossed the loopback before the caller takes
        // its next counter reading.
        reader.join();
    }

private:
    bool started_ = false;
    SOCKET listener_ = INVALID_SOCKET, client_ = INVALID_SOCKET, server_ = INVALID_SOCKET;
};

// The assertion returns from this helper only, so after a failed connection the calling test is
// marked failed but carries on. The connection closes on return.
void loopbackTraffic(size_t bytes) {
    LoopbackConnection connection;
    ASSERT_TRUE(connection.open());
    connection.send(bytes);
}

TEST(Performance, ReadsWindowsFigures) {
    // Both rounds must meet the same limits, so the very first reading, which has no earlier call
    // in this test to compare with, already has to be in range.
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
    // Keyed by name, so the comparison does not depend on both readings listing the adapters in
    // the same order.
    for (const Adapter& a : first->adapters) before[a.Name] = a;
    bool grew = false;
    for (const Adapter& a : second->adapters) {
        EXPECT_FALSE(a.Name.empty());
        // A rate needs two readings, and this is a single raw one, so the field is expected to be
        // still zero.
        EXPECT_EQ(a.DownMbps, 0);
        const auto it = before.find(a.Name);
        // An adapter that appeared between the two readings has no earlier value and is left out
        // rather than failed.
        if (it == before.end()) continue;
        EXPECT_GE(a.InBytes, it->second.InBytes) << a.Name;
        EXPECT_GE(a.OutBytes, it->second.OutBytes) << a.Name;
        // One adapter that took in at least the 2 MiB sent is enough. From 500,000 bytes, for
        // example, it must reach 2,597,152; traffic from other programs can only add to that.
        grew = grew || a.InBytes >= it->second.InBytes + 2 * 1024 * 1024;
    }
    EXPECT_TRUE(grew) << "no adapter counted the loopback traffic";
}

TEST_F(WithStandin, AuditNamesComputerAndSystem) {
    Result<Snapshot> s = scanPlatform();
    ASSERT_TRUE(s.ok()) << s.error().text;
    EXPECT_FALSE(s->Computer.empty());
    EXPECT_FALSE(s->OS.empty());
    // The platform scan is expected to leave the ID empty and the adapters unset, so a scan that
    // began to fill either one would fail here.
    EXPECT_TRUE(s->ID.empty());
    EXPECT_FALSE(s->Adapters.has_value());
}

TEST_F(WithStandin, ScanStoresTheAudit) {
    TempApp app;
    // scan(App&) with its platform audit tracked, so the App outlives the task.
    testing_support::TrackedAudit audit = testing_support::tracked([] { return scanPlatform(); });
    ASSERT_TRUE(scan(*app, std::move(audit.audit)));
    // The audit task must have ended before the checks below, since its result is what they read.
    // The wait comes before the lock is taken, so the test holds nothing the task may need.
    ASSERT_TRUE(audit.endedWithin(60s));
    std::shared_lock lock(app->mu);
    EXPECT_EQ(app->scanError, "");
    ASSERT_EQ(app->history.size(), 1u);
    EXPECT_FALSE(app->latest.Computer.empty());
    EXPECT_TRUE(pathExists(historyPath(*app)));
}

// The script's adapters with their counters read in-process.
Result<std::vector<Adapter>> nativeCounters(const NativeNet& net, const std::vector<Adapter>& listed) {
    // Entry i belongs to listed[i]; the two vectors are passed on together, so a failed lookup
    // ends the function instead of leaving a gap that would shift the later entries.
    std::vector<uint64_t> luids;
    for (const Adapter& a : listed) {
        Result<uint64_t> luid = net.luidOf(a.Name);
        if (!luid) return wrap(a.Name, luid.error());
        luids.push_back(*luid);
    }
    // The table is read once for all adapters, after every name has been resolved, so their
    // counters come from the same reading.
    Result<std::vector<InterfaceRow>> table = net.interfaces();
    if (!table) return table.error();
    return countersFromTable(listed, luids, *table);
}

TEST_F(WithStandin, NativeCountersAdvanceAsTheScriptsDo) {
    const NativeNet net = systemNativeNet();
    LoopbackConnection connection;
    ASSERT_TRUE(connection.open());
    Result<AdapterReading> listed = readNetAdapters(deadlineIn(kAdapterReadLimit));
    ASSERT_TRUE(listed.ok()) << listed.error().text;
    ASSERT_FALSE(listed->adapters.empty());

    // Native, script, traffic, native, script: readings of one counter in
    // this order never go back, whatever other programs send meanwhile
    // (tests beside this one move loopback bytes too), and the traffic lies
    // between the second and the third.
    Result<std::vector<Adapter>> native1 = nativeCounters(net, listed->adapters);
    ASSERT_TRUE(native1.ok()) << native1.error().text;
    Result<AdapterReading> script1 = readNetAdapters(deadlineIn(kAdapterReadLimit));
    ASSERT_TRUE(script1.ok()) << script1.error().text;
    constexpr size_t kTraffic = 16 * 1024 * 1024;
    connection.send(kTraffic);
    Result<std::vector<Adapter>> native2 = nativeCounters(net, listed->adapters);
    ASSERT_TRUE(native2.ok()) << native2.error().text;
    Result<AdapterReading> script2 = readNetAdapters(deadlineIn(kAdapterReadLimit));
    // Wine now and then refuses a process start right after heavy loopback
    // traffic ("Internal error"); that is not what this test measures.
    if (!script2.ok()) script2 = readNetAdapters(deadlineIn(kAdapterReadLimit));
    ASSERT_TRUE(script2.ok()) << script2.error().text;
    // The checks below pair the lists by index, so the sizes must match first; the loop then
    // confirms the name at each position of the last script reading.
    ASSERT_EQ(script1->adapters.size(), listed->adapters.size());
    ASSERT_EQ(script2->adapters.size(), listed->adapters.size());

    bool sawTraffic = false;
    for (size_t i = 0; i < listed->adapters.size(); ++i) {
        const std::string& name = listed->adapters[i].Name;
        ASSERT_EQ(script2->adapters[i].Name, name);
        EXPECT_TRUE((*native2)[i].HasPackets);
        const Adapter &n1 = (*native1)[i], &s1 = script1->adapters[i], &n2 = (*native2)[i], &s2 = script2->adapters[i];
        // Skips adapters that did not carry the test's traffic. With s1 at 1,000,000, n2 must
        // reach 17,777,216, a gain of exactly 16 MiB, for the adapter to be compared.
        if (n2.InBytes - s1.InBytes < kTraffic) continue;
        sawTraffic = true;
        // Pointers to members run the same four checks on both directions. On the loopback each
        // byte sent is also received, so the outgoing counter must grow by the full amount as
        // well.
        for (const auto bytes : {&Adapter::InBytes, &Adapter::OutBytes}) {
            EXPECT_LE(n1.*bytes, s1.*bytes) << name;
            EXPECT_LE(s1.*bytes, n2.*bytes) << name;
            EXPECT_LE(n2.*bytes, s2.*bytes) << name;
            EXPECT_GE(n2.*bytes - s1.*bytes, kTraffic) << name;
        }
        EXPECT_GT(n2.InPackets, n1.InPackets) << name;
    }
    EXPECT_TRUE(sawTraffic) << "no adapter counted the loopback traffic";
}

TEST_F(WithStandin, NativeTcpCountMatchesTheScripts) {
    const NativeNet net = systemNativeNet();
    LoopbackConnection connection;
    ASSERT_TRUE(connection.open());
    // Other programs of the machine may open or close connections between
    // two readings; a reading framed by two equal native counts is stable.
    std::optional<int64_t> before, script, after;
    for (int attempt = 0; attempt < 10; ++attempt) {
        before = net.establishedTcp();
        Result<AdapterReading> r = readNetAdapters(deadlineIn(kAdapterReadLimit));
        ASSERT_TRUE(r.ok()) << r.error().text;
        script = r->tcpCount;
        after = net.establishedTcp();
        // Stops at the first attempt where all three agree. Empty optionals also compare equal, so
        // a count that could not be read would end the loop too; the has_value check below catches
        // that.
        if (before == after && before == script) break;
    }
    ASSERT_TRUE(before.has_value());
    ASSERT_EQ(before, after);
    EXPECT_EQ(before, script);
    EXPECT_GE(*before, 2);  // both ends of the test's own connection
}

TEST_F(WithStandin, SourceReadsNativelyBetweenScriptRuns) {
    int runs = 0;
    // The source gets this variable as its clock, by reference, so the test moves time forward by
    // assignment and needs no sleeping.
    auto now = std::chrono::steady_clock::now();
    AdapterSource source(
        [&runs] {
            ++runs;
            return readNetAdapters(deadlineIn(kAdapterReadLimit));
        },
        systemNativeNet(), [&now] { return now; });
    for (int pass = 0; pass < 5; ++pass) {
        Result<AdapterReading> r = source.read();
        ASSERT_TRUE(r.ok()) << r.error().text;
        // Holds for the first pass as well: the script supplies the list there, but the counters
        // reported must already be the native ones.
        EXPECT_EQ(r->source, CounterSource::Native);
        EXPECT_FALSE(r->adapters.empty());
        EXPECT_TRUE(r->tcpCount.has_value());
        now += kMonitorPeriod;
    }
    // Wine's table may gain or lose an interface of the host meanwhile.
    EXPECT_LE(runs, 2);
}

// The list made from Wine's interface table reads as the stand-in's script
// does (its addresses come from GetAdaptersAddresses, not from the address
// table): the same adapters but the loopback, with the same texts.
TEST_F(WithStandin, TableListReadsAsTheScriptsList) {
    const NativeNet net = systemNativeNet();
    Result<std::vector<InterfaceRow>> table = net.interfaces();
    ASSERT_TRUE(table.ok()) << table.error().text;
    Result<std::vector<InterfaceAddress>> addresses = net.ipv4Addresses();
    ASSERT_TRUE(addresses.ok()) << addresses.error().text;
    // Stays empty when the IP interfaces cannot be read, so tableList is told that the set is
    // unknown, which differs from a set with no entries.
    std::optional<std::vector<uint64_t>> ip;
    if (Result<std::vector<uint64_t>> luids = net.ipInterfaces()) ip = std::move(*luids);
    const TableList list = tableList(*table, *addresses, ip);
    Result<AdapterReading> script = readNetAdapters(deadlineIn(kAdapterReadLimit));
    ASSERT_TRUE(script.ok()) << script.error().text;

    std::vector<std::string> scriptNames;
    for (const Adapter& a : script->adapters) {
        // The interface type is taken from the table's row, matched by alias. A script adapter
        // without a row stops the test, since it could not be told whether it is a loopback.
        const InterfaceRow* row = nullptr;
        for (const InterfaceRow& r : *table) {
            if (r.alias == a.Name) row = &r;
        }
        ASSERT_NE(row, nullptr) << a.Name;
        if (row->type != kIfTypeSoftwareLoopback) scriptNames.push_back(a.Name);
    }
    std::vector<std::string> listNames;
    for (const Adapter& a : list.adapters) listNames.push_back(a.Name);
    ASSERT_FALSE(listNames.empty());
    // Comparing the vectors checks the order as well as the names, so the table list must come out
    // in the script's order.
    EXPECT_EQ(listNames, scriptNames);
    for (const Adapter& a : list.adapters) {
        const auto same = std::find_if(script->adapters.begin(), script->adapters.end(),
                                       [&](const Adapter& s) { return s.Name == a.Name; });
        ASSERT_NE(same, script->adapters.end());
        EXPECT_EQ(testing_support::texts(a), testing_support::texts(*same));
    }
}

// PowerShell refuses every script: the first pass already reads the table's
// adapters, with counters between two readings of the table around it.
TEST(AdapterSourceOnWine, RefusedScriptFirstPassReadsTheTable) {
    const NativeNet net = systemNativeNet();
    int runs = 0;
    auto now = std::chrono::steady_clock::now();
    AdapterSource source(
        [&runs]() -> Result<AdapterReading> {
            ++runs;
            return Error{"powershell.exe: exit status 1: This program is blocked by group policy."};
        },
        net, [&now] { return now; });
    Result<std::vector<InterfaceRow>> before = net.interfaces();
    ASSERT_TRUE(before.ok()) << before.error().text;
    // Read between the two table readings on purpose: counters only grow, so each value reported
    // must lie between the earlier and the later row of the same adapter.
    Result<AdapterReading> r = source.read();
    Result<std::vector<InterfaceRow>> after = net.interfaces();
    ASSERT_TRUE(r.ok()) << r.error().text;
    ASSERT_TRUE(after.ok()) << after.error().text;
    EXPECT_EQ(r->source, CounterSource::Native);
    EXPECT_TRUE(source.listFromTable());
    ASSERT_FALSE(r->adapters.empty());
    for (const Adapter& a : r->adapters) {
        const InterfaceRow* first = nullptr;
        const InterfaceRow* last = nullptr;
        for (const InterfaceRow& row : *before) {
            if (row.alias == a.Name) first = &row;
        }
        for (const InterfaceRow& row : *after) {
            if (row.alias == a.Name) last = &row;
        }
        // An adapter must be in both tables, as the limits below come from its two rows.
        ASSERT_TRUE(first && last) << a.Name;
        EXPECT_NE(first->type, kIfTypeSoftwareLoopback) << a.Name;
        EXPECT_GE(a.InBytes, first->inOctets) << a.Name;
        EXPECT_LE(a.InBytes, last->inOctets) << a.Name;
        EXPECT_GE(a.OutBytes, first->outOctets) << a.Name;
        EXPECT_LE(a.OutBytes, last->outOctets) << a.Name;
    }
    for (int pass = 0; pass < 5; ++pass) {
        now += kMonitorPeriod;
        ASSERT_TRUE(source.read().ok());
    }
    // Five more passes, each a full period later by the test's clock, must not start the refused
    // script again; the single run is the one from the first pass.
    EXPECT_EQ(runs, 1);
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
    // Called by the loop after a pass, so app->live then holds that pass's result. The copy is
    // taken under app->mu first and m second, while the waiting test thread takes only m, so the
    // two cannot block each other.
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
    // Closing done ends the loop, and after the join no other thread touches published, which is
    // why it is read below without holding m.
    app->done.close();
    loop.join();

    const Live& first = published[0];
    const Live& second = published[1];
    ASSERT_EQ(first.NetError, "");
    ASSERT_EQ(second.NetError, "");
    const int64_t gap = second.At.unixNanos() - first.At.unixNanos();
    // The period is 4 s, or 4,000,000,000 ns. The lower limit allows a pass stamped up to half a
    // second early, the upper one slow script runs on a busy machine.
    EXPECT_GE(gap, 3500000000LL);
    EXPECT_LE(gap, 12000000000LL);
    EXPECT_GT(second.TotalMemGB, 0);
    ASSERT_FALSE(second.Adapters.empty());
    // The second pass is the first with an earlier one to compute rates from. Only the lower limit
    // is checked, because the traffic of the machine is not known.
    for (const Adapter& a : second.Adapters) {
        EXPECT_GE(a.DownMbps, 0) << a.Name;
        EXPECT_GE(a.UpMbps, 0) << a.Name;
        EXPECT_GE(a.DownPps, 0) << a.Name;
        EXPECT_GE(a.UpPps, 0) << a.Name;
    }
}

TEST_F(WithStandin, ProductionLoopEndsOnDone) {
    TempApp app;
    MonitorHooks hooks;
    hooks.notifyTray = [](std::string_view, std::string_view) {};
    std::thread loop([&] { monitor(*app, hooks); });
    // The time of the live data is zero until a first pass has been published. The lock is taken
    // anew for each probe, so the loop can write in between.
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
