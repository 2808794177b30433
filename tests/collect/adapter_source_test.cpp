#include "collect/adapter_source.hpp"

#include <gtest/gtest.h>

#include <map>

#include "collect/monitor.hpp"
#include "test_support.hpp"

namespace vuko {
namespace {

using namespace std::chrono_literals;
using Clock = AdapterSource::Clock;

constexpr int kUp = 1, kDown = 2;

// A machine in simulated time: the script's answer and the interface table
// are set by the test; every script start is counted.
struct FakeMachine {
    Clock::time_point now{std::chrono::hours(1000)};
    std::vector<Adapter> scriptList;  // what the script reports
    uint64_t scriptCounter = 0;       // the script's byte counters
    std::map<std::string, uint64_t> aliases{{"Ethernet", 11}, {"Wi-Fi", 12}};
    std::vector<InterfaceRow> table{{1, kUp, 7, 7, 1, 1}, {11, kUp, 1000, 500, 10, 5}, {12, kUp, 2000, 900, 20, 9}};
    std::optional<int64_t> tcp = 5;
    bool tableFails = false;
    bool scriptFails = false;
    int scriptRuns = 0;

    FakeMachine() {
        for (const char* name : {"Ethernet", "Wi-Fi"}) {
            Adapter a;
            a.Name = name;
            a.Description = std::string(name) + " adaptörü";
            a.Status = "Up";
            scriptList.push_back(a);
        }
    }

    InterfaceRow& row(uint64_t luid) {
        for (InterfaceRow& r : table) {
            if (r.luid == luid) return r;
        }
        throw std::runtime_error("no such row");
    }

    AdapterSource source() {
        NativeNet net;
        net.luidOf = [this](const std::string& alias) -> Result<uint64_t> {
            const auto found = aliases.find(alias);
            if (found == aliases.end()) return Error{"öğe bulunamadı"};
            return found->second;
        };
        net.interfaces = [this]() -> Result<std::vector<InterfaceRow>> {
            if (tableFails) return Error{"Ağ sayaçları okunamadı: GetIfTable2: hata"};
            return table;
        };
        net.establishedTcp = [this] { return tcp; };
        return AdapterSource(
            [this]() -> Result<AdapterReading> {
                ++scriptRuns;
                if (scriptFails) return Error{"powershell.exe: exit status 1: "};
                std::vector<Adapter> list = scriptList;
                for (Adapter& a : list) a.InBytes = a.OutBytes = scriptCounter;
                return AdapterReading{list, 42};
            },
            net, [this] { return now; });
    }
};

// Passes 4 s apart; which of them started the script.
std::vector<int> scriptPasses(FakeMachine& m, AdapterSource& source, int passes,
                              const std::function<void(int pass)>& before = {}) {
    std::vector<int> ran;
    for (int pass = 0; pass < passes; ++pass) {
        if (pass > 0) m.now += 4s;
        if (before) before(pass);
        const int runs = m.scriptRuns;
        (void)source.read();
        if (m.scriptRuns > runs) ran.push_back(pass);
    }
    return ran;
}

TEST(AdapterSource, ScriptOnFirstPassThenOnlyEveryMinute) {
    FakeMachine m;
    AdapterSource source = m.source();
    // Passes at 0, 4, …, 56 s; the one at 60 s is the 16th.
    EXPECT_EQ(scriptPasses(m, source, 16), (std::vector<int>{0, 15}));
    m.now += 4s;  // from 64 s on: the next refresh at 120 s
    EXPECT_EQ(scriptPasses(m, source, 15), (std::vector<int>{14}));
}

TEST(AdapterSource, NativeReadingKeepsScriptListAndTexts) {
    FakeMachine m;
    m.scriptCounter = 999999;
    AdapterSource source = m.source();
    for (int pass = 0; pass < 2; ++pass) {
        Result<AdapterReading> r = source.read();
        ASSERT_TRUE(r.ok()) << r.error().text;
        EXPECT_EQ(r->source, CounterSource::Native);
        // The native count, also on the pass the script ran.
        EXPECT_EQ(r->tcpCount, pass == 0 ? std::optional<int64_t>(5) : std::nullopt);
        ASSERT_EQ(r->adapters.size(), 2u);
        const Adapter& e = r->adapters[0];
        EXPECT_EQ(e.Name, "Ethernet");
        EXPECT_EQ(e.Description, "Ethernet adaptörü");
        EXPECT_EQ(e.InBytes, pass == 0 ? 1000u : 3000u);
        EXPECT_EQ(e.OutBytes, 500u);
        EXPECT_TRUE(e.HasPackets);
        EXPECT_EQ(e.InPackets, 10u);
        EXPECT_EQ(e.OutPackets, 5u);
        EXPECT_EQ(r->adapters[1].InBytes, 2000u);
        m.row(11).inOctets = 3000;
        m.tcp.reset();
    }
    EXPECT_EQ(m.scriptRuns, 1);
}

TEST(AdapterSource, EachTriggerRunsTheScriptAtOnce) {
    const struct {
        const char* what;
        std::function<void(FakeMachine&)> change;
    } triggers[] = {
        {"listed adapter unplugged",
         [](FakeMachine& m) {
             m.table.erase(m.table.begin() + 2);
             m.scriptList.pop_back();
         }},
        {"operational state changed", [](FakeMachine& m) { m.row(11).operStatus = kDown; }},
        {"new interface in the table", [](FakeMachine& m) { m.table.push_back({77, kUp, 0, 0, 0, 0}); }},
        {"interface not listed left the table", [](FakeMachine& m) { m.table.erase(m.table.begin()); }},
        {"table could not be read", [](FakeMachine& m) { m.tableFails = true; }},
    };
    for (const auto& t : triggers) {
        FakeMachine m;
        AdapterSource source = m.source();
        const auto ran = scriptPasses(m, source, 10, [&](int pass) {
            if (pass == 4) t.change(m);
            if (pass == 5) m.tableFails = false;
        });
        EXPECT_EQ(ran, (std::vector<int>{0, 4})) << t.what;
        EXPECT_FALSE(source.scriptEveryPass()) << t.what;
    }
}

TEST(AdapterSource, AdapterGoneFromTableAndScriptLeavesTheList) {
    FakeMachine m;
    AdapterSource source = m.source();
    ASSERT_TRUE(source.read().ok());
    m.now += 4s;
    m.table.erase(m.table.begin() + 2);
    m.scriptList.pop_back();
    Result<AdapterReading> r = source.read();
    ASSERT_TRUE(r.ok()) << r.error().text;
    EXPECT_EQ(r->source, CounterSource::Native);
    ASSERT_EQ(r->adapters.size(), 1u);
    EXPECT_EQ(r->adapters[0].Name, "Ethernet");
}

TEST(AdapterSource, SingleNativeFailureIsAFailedReading) {
    FakeMachine m;
    AdapterSource source = m.source();
    ASSERT_TRUE(source.read().ok());
    m.now += 4s;
    m.tableFails = true;
    Result<AdapterReading> r = source.read();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text, "Ağ sayaçları okunamadı: GetIfTable2: hata");
    m.now += 4s;
    m.tableFails = false;
    r = source.read();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->source, CounterSource::Native);
}

TEST(AdapterSource, TwoFailuresInARowGoBackToTheScriptUntilTheRetry) {
    FakeMachine m;
    m.tableFails = true;
    AdapterSource source = m.source();
    EXPECT_FALSE(source.read().ok());
    m.now += 4s;
    Result<AdapterReading> r = source.read();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->source, CounterSource::Script);
    EXPECT_EQ(r->tcpCount, 42);  // the script's count, as before
    EXPECT_TRUE(source.scriptEveryPass());

    // Script every pass until the retry, also once the table reads again.
    m.tableFails = false;
    int runs = m.scriptRuns;
    for (auto t = 4s; t < kNativeRetry; t += 4s) {
        m.now += 4s;
        r = source.read();
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r->source, CounterSource::Script);
        EXPECT_EQ(m.scriptRuns, ++runs);
    }
    m.now += 4s;  // the retry: the list is taken afresh with it
    r = source.read();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->source, CounterSource::Native);
    EXPECT_EQ(m.scriptRuns, ++runs);
    EXPECT_FALSE(source.scriptEveryPass());
    EXPECT_EQ(scriptPasses(m, source, 14), std::vector<int>{});
}

TEST(AdapterSource, FailedRetryGoesStraightBack) {
    FakeMachine m;
    m.tableFails = true;
    AdapterSource source = m.source();
    (void)source.read();
    m.now += 4s;
    (void)source.read();
    ASSERT_TRUE(source.scriptEveryPass());
    m.now += kNativeRetry;
    Result<AdapterReading> r = source.read();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->source, CounterSource::Script);
    EXPECT_TRUE(source.scriptEveryPass());
}

TEST(AdapterSource, NameWithoutInterfaceFallsBackAfterTwoPasses) {
    FakeMachine m;
    m.aliases.erase("Wi-Fi");
    AdapterSource source = m.source();
    Result<AdapterReading> r = source.read();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text, "\"Wi-Fi\" bağdaştırıcısının arabirimi bulunamadı: öğe bulunamadı");
    m.now += 4s;
    r = source.read();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->source, CounterSource::Script);
    EXPECT_EQ(m.scriptRuns, 2);  // once per pass, never twice in one
}

TEST(AdapterSource, ScriptFailureIsAFailedReadingAndIsAskedAgain) {
    FakeMachine m;
    m.scriptFails = true;
    AdapterSource source = m.source();
    Result<AdapterReading> r = source.read();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text, "powershell.exe: exit status 1: ");
    m.now += 4s;
    m.scriptFails = false;
    r = source.read();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->source, CounterSource::Native);
    EXPECT_EQ(m.scriptRuns, 2);
}

// Through the monitor: counters of the two sources differ wildly, yet no
// rate is ever taken between them.
TEST(AdapterSource, ChangeOfSourceNeverMakesARate) {
    testing_support::TempApp app;
    FakeMachine m;
    m.scriptCounter = 900000000000ULL;
    AdapterSource source = m.source();
    std::vector<Live> published;
    int pass = 0;
    MonitorDeps deps;
    deps.now = [&] {
        return PassTime{ZonedTime::fromUnixNanos(1741170000LL * 1000000000 + pass * 4000000000LL, 0), m.now};
    };
    deps.sample = [] { return PerformanceSample{1, 1, 1, 1}; };
    deps.readAdapters = [&] {
        // 500,000 bytes a pass natively, 5,000,000 by the script.
        m.row(11).inOctets += 500000;
        m.scriptCounter += 5000000;
        m.tableFails = pass >= 3 && pass < 5;
        return source.read();
    };
    deps.notifyTray = [](std::string_view, std::string_view) {};
    deps.startAudit = [] {};
    deps.waitTick = [&] {
        std::shared_lock lock(app->mu);
        published.push_back(app->live);
        m.now += 4s;
        return ++pass < 81;
    };
    monitor(*app, deps);

    // The second failure (pass 4) hands over to the script for 300 s, so
    // pass 4 + 75 tries the in-process path again.
    auto down = [&](size_t i) { return published.at(i).Adapters.at(0).DownMbps; };
    EXPECT_EQ(down(2), 1.0);               // native: 500,000 bytes in 4 s
    EXPECT_NE(published[3].NetError, "");  // first failure
    EXPECT_EQ(down(4), 0);                 // second: the script, a new base
    EXPECT_EQ(down(5), 10.0);              // script against script
    EXPECT_EQ(down(78), 10.0);
    EXPECT_EQ(published[79].NetError, "");  // native again, a new base
    EXPECT_EQ(down(79), 0);
    EXPECT_EQ(down(80), 1.0);
    for (const Live& l : published) {
        for (const Adapter& a : l.Adapters) EXPECT_LE(a.DownMbps, 10.0);
    }
}

}  // namespace
}  // namespace vuko
