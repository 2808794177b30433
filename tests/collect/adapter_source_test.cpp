/*
 * Drives AdapterSource through simulated passes and checks when it starts the adapter script,
 * which source the published counters come from, and how it falls back when one source fails.
 * FakeMachine holds the state that both sources answer from, and its source() wraps that state in
 * lambdas, so a test edits a field, moves the clock and calls read(). scriptPasses repeats this 4
 * seconds apart and returns the numbers of the passes that started the script; the expected
 * schedules are written as such lists. The last test runs the source inside monitor() to check the
 * rates across a change of source.
 */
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
// 900 passes. A run of kPassesPerHour + 1 passes therefore ends exactly 3600 s after its first
// one, because pass 0 does not move the clock.
constexpr int kPassesPerHour = 3600 / 4;

// In the table but in neither the script's list nor the aliases, so it plays the interface the
// list does not show. Its type is what lets the list made from the table leave it out.
InterfaceRow loopback() {
    InterfaceRow r{.luid = 1, .operStatus = kUp, .inOctets = 7, .outOctets = 7, .inPackets = 1, .outPackets = 1};
    r.alias = "Loopback Pseudo-Interface 1";
    r.type = kIfTypeSoftwareLoopback;
    return r;
}

// The luid also becomes the last byte of the MAC address, so it must fit in one char to keep
// addresses distinct.
InterfaceRow adapterRow(uint64_t luid, const char* alias, uint64_t in, uint64_t out, uint64_t inPackets,
                        uint64_t outPackets) {
    InterfaceRow r{.luid = luid,
                   .operStatus = kUp,
                   .inOctets = in,
                   .outOctets = out,
                   .inPackets = inPackets,
                   .outPackets = outPackets};
    r.alias = alias;
    // Differs from the ending the script's descriptions get, so a test can tell from the text
    // which source a list was made from.
    r.description = std::string(alias) + " denetleyicisi";
    // The length 5 is needed because the literal starts with a NUL byte; without it the string
    // would be empty. Luid 11 completes the address shown as 00-15-5D-01-02-0B.
    r.physicalAddress = std::string("\x00\x15\x5d\x01\x02", 5) + char(luid);
    r.linkSpeed = 1000000000;
    r.type = 6;
    r.hardware = true;
    return r;
}

// A machine in simulated time: the script's answer and the in-process
// tables are set by the test; every script start is counted and every
// trace line kept.
struct FakeMachine {
    // Simulated time, handed to the source through a lambda. It stands still during a read and
    // moves only when a test adds to it.
    Clock::time_point now{std::chrono::hours(1000)};
    std::vector<Adapter> scriptList;  // what the script reports
    // Written to both InBytes and OutBytes of each script adapter. A value no table row has shows
    // at once whose counters were published.
    uint64_t scriptCounter = 0;       // the script's byte counters
    // What luidOf answers from. The numbers must match the luids in the table; removing an entry
    // plays a listed name that has no interface.
    std::map<std::string, uint64_t> aliases{{"Ethernet", 11}, {"Wi-Fi", 12}};
    // Tests erase rows by position: begin() is the loopback and begin() + 2 is Wi-Fi. Keep this
    // order, or those cases remove another interface than they name.
    std::vector<InterfaceRow> table{loopback(), adapterRow(11, "Ethernet", 1000, 500, 10, 5),
                                    adapterRow(12, "Wi-Fi", 2000, 900, 20, 9)};
    // Also used by position: index 1 belongs to Ethernet and index 2 to Wi-Fi, tied to the table
    // through the luid.
    std::vector<InterfaceAddress> addresses{{1, "127.0.0.1"}, {11, "192.168.1.20"}, {12, "10.0.0.7"}};
    std::optional<int64_t> tcp = 5;
    bool tableFails = false;
    bool addressesFail = false;
    bool scriptFails = false;
    int scriptRuns = 0;
    // Calls are counted even when the answer is a failure or no value, so an unchanged count
    // proves the table was not asked.
    int addressReads = 0, tcpReads = 0;
    std::vector<std::string> traces;

    // Ethernet comes first and Wi-Fi second, the order the adapters[0] and adapters[1] checks rely
    // on. Address, MAC and speed texts stay empty, so a filled one must have come from the table.
    FakeMachine() {
        for (const char* name : {"Ethernet", "Wi-Fi"}) {
            Adapter a;
            a.Name = name;
            a.Description = std::string(name) + " adaptörü";
            a.Status = "Up";
            scriptList.push_back(a);
        }
    }

    // The reference points into the table vector, so use it before anything is added or erased. An
    // unknown luid throws, which fails the test instead of letting a change silently miss its
    // target.
    InterfaceRow& row(uint64_t luid) {
        for (InterfaceRow& r : table) {
            if (r.luid == luid) return r;
        }
        throw std::runtime_error("no such row");
    }

    // The lambdas capture this, so the machine must outlive the source and stay where it is. In
    // return, a field changed between two reads is seen by the next one without building a new
    // source.
    AdapterSource source(std::chrono::seconds retryOnChange = kScriptRetryOnChange) {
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
        net.establishedTcp = [this] {
            ++tcpReads;
            return tcp;
        };
        net.ipv4Addresses = [this]() -> Result<std::vector<InterfaceAddress>> {
            ++addressReads;
            if (addressesFail) return Error{"Ağ sayaçları okunamadı: GetUnicastIpAddressTable: hata"};
            return addresses;
        };
        net.trace = [this](std::string_view line) { traces.emplace_back(line); };
        return AdapterSource(
            [this]() -> Result<AdapterReading> {
                // Counted before the failure check: a refused start is a start too, and the retry
                // tests depend on seeing it.
                ++scriptRuns;
                if (scriptFails) return Error{"powershell.exe: exit status 1: "};
                std::vector<Adapter> list = scriptList;
                // The counters are stamped on a copy at the moment of the call, so scriptList
                // stays free of them and a test can move scriptCounter between passes.
                for (Adapter& a : list) a.InBytes = a.OutBytes = scriptCounter;
                // The TCP count 42 marks the script's answer; the in-process count starts at 5.
                return AdapterReading{list, 42};
            },
            net, [this] { return now; }, retryOnChange);
    }
};

// Passes 4 s apart; which of them started the script.
std::vector<int> scriptPasses(FakeMachine& m, AdapterSource& source, int passes,
                              const std::function<void(int pass)>& before = {}) {
    std::vector<int> ran;
    for (int pass = 0; pass < passes; ++pass) {
        // Pass 0 runs at the current time, so pass n is 4 × n seconds after the call. A second
        // call on the same source starts without a gap after the last pass.
        if (pass > 0) m.now += 4s;
        // Runs after the clock has moved and before the read, so a change made for pass n must
        // already be noticed by pass n.
        if (before) before(pass);
        const int runs = m.scriptRuns;
        (void)source.read();
        // Records that the script started in this pass, not how often. Tests that care about a
        // second start within one pass compare scriptRuns itself.
        if (m.scriptRuns > runs) ran.push_back(pass);
    }
    return ran;
}

// Traffic and connections come and go; nothing the list shows changes.
void busyButUnchanged(FakeMachine& m, int pass) {
    // Touches every row, the loopback included, so the traffic of listed and unlisted interfaces
    // is covered alike.
    for (InterfaceRow& r : m.table) {
        r.inOctets += 1500 * pass;
        r.outOctets += 700;
        r.inPackets += 3;
    }
    // Moves between 5 and 11, so the count differs from one pass to the next without ever being
    // missing.
    m.tcp = 5 + pass % 7;
}

TEST(AdapterSource, IdleHourStartsTheScriptOnlyOnTheFirstPass) {
    FakeMachine m;
    AdapterSource source = m.source();
    // Passes 0 to 900 span the full hour. Counters and the TCP count move throughout, so a source
    // that compared them with the last reading would start the script again and again.
    EXPECT_EQ(scriptPasses(m, source, kPassesPerHour + 1, [&](int pass) { busyButUnchanged(m, pass); }),
              std::vector<int>{0});
    EXPECT_FALSE(source.listFromTable());
}

TEST(AdapterSource, NativeReadingKeepsScriptListAndTexts) {
    FakeMachine m;
    // The table's counters are far from this, so the InBytes checks fail if the script's own
    // counters reach the reading on the pass it ran.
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
        // The script's wording. The table calls the same adapter "Ethernet denetleyicisi", so this
        // shows that only the counters were taken over from it.
        EXPECT_EQ(e.Description, "Ethernet adaptörü");
        EXPECT_EQ(e.InBytes, pass == 0 ? 1000u : 3000u);
        EXPECT_EQ(e.OutBytes, 500u);
        EXPECT_TRUE(e.HasPackets);
        EXPECT_EQ(e.InPackets, 10u);
        EXPECT_EQ(e.OutPackets, 5u);
        EXPECT_EQ(r->adapters[1].InBytes, 2000u);
        // Prepares the second round: the counter must follow the table to 3000, and an unreadable
        // TCP count must come out as no value rather than as the old 5 or the script's 42.
        m.row(11).inOctets = 3000;
        m.tcp.reset();
    }
    EXPECT_EQ(m.scriptRuns, 1);
}

// A change at pass 4 must start the script in that same pass and not again in the 25 that follow.
// That holds only if the renewed list also becomes the new state to compare with; otherwise the
// lasting difference would start it on each pass.
TEST(AdapterSource, EachKindOfChangeStartsTheScriptOnceInThatPass) {
    const struct {
        const char* what;
        std::function<void(FakeMachine&)> change;
    } changes[] = {
        {"listed adapter unplugged",
         [](FakeMachine& m) {
             // Wi-Fi leaves the table and the script's list together, so the renewed list agrees
             // with the table and pass 5 finds nothing new.
             m.table.erase(m.table.begin() + 2);
             m.scriptList.pop_back();
         }},
        {"new interface in the table", [](FakeMachine& m) { m.table.push_back(adapterRow(77, "USB", 0, 0, 0, 0)); }},
        {"interface not listed left the table", [](FakeMachine& m) { m.table.erase(m.table.begin()); }},
        {"operational state", [](FakeMachine& m) { m.row(11).operStatus = kDown; }},
        {"link speed", [](FakeMachine& m) { m.row(12).linkSpeed = 866700000; }},
        {"MAC address", [](FakeMachine& m) { m.row(12).physicalAddress[5] = '\x7f'; }},
        {"IPv4 address added", [](FakeMachine& m) { m.addresses.push_back({12, "10.0.0.8"}); }},
        {"IPv4 address changed", [](FakeMachine& m) { m.addresses[1].ipv4 = "192.168.1.21"; }},
        {"IPv4 address removed", [](FakeMachine& m) { m.addresses.erase(m.addresses.begin() + 2); }},
        {"name (alias)",
         [](FakeMachine& m) {
             // Alias, name lookup and script list change together. If the script still said
             // Ethernet, the renewed list would hold a name that luidOf cannot find, and the case
             // would test a failure instead of a renaming.
             m.row(11).alias = "LAN";
             m.aliases = {{"LAN", 11}, {"Wi-Fi", 12}};
             m.scriptList[0].Name = "LAN";
         }},
        {"description", [](FakeMachine& m) { m.row(12).description = "Intel Wi-Fi 6 AX201"; }},
        {"table could not be read", [](FakeMachine& m) { m.tableFails = true; }},
    };
    for (const auto& c : changes) {
        FakeMachine m;
        AdapterSource source = m.source();
        const auto ran = scriptPasses(m, source, 30, [&](int pass) {
            if (pass == 4) c.change(m);
            // Ends the unreadable table after one pass; a second failure in a row would switch to
            // the script on every pass. For the other cases the flag is already false.
            if (pass == 5) m.tableFails = false;
            busyButUnchanged(m, pass);
        });
        EXPECT_EQ(ran, (std::vector<int>{0, 4})) << c.what;
        EXPECT_FALSE(source.scriptEveryPass()) << c.what;
    }
}

TEST(AdapterSource, AWiFiRateThatKeepsMovingRenewsTheListAtMostEveryQuarterHour) {
    FakeMachine m;
    AdapterSource source = m.source();
    std::vector<std::string> speeds;
    // The Wi-Fi rate moves every minute for an hour.
    const auto ran = scriptPasses(m, source, kPassesPerHour, [&](int pass) {
        // Alternates between two speeds, 866.7 at passes 15, 45, 75 and 650 at 30, 60, 90, so each
        // step is a real change from the one before.
        if (pass > 0 && pass % 15 == 0) m.row(12).linkSpeed = pass % 30 ? 866700000 : 650000000;
        busyButUnchanged(m, pass);
    });
    // The first move, at pass 15, renews the list at once. After that the renewals are 225 passes
    // apart, which is 900 s; the next would be pass 915, beyond the 900 passes run here.
    EXPECT_EQ(ran, (std::vector<int>{0, 15, 240, 465, 690}));
    // In between, the shown speed follows the table.
    m.row(12).linkSpeed = 144400000;
    m.now += 4s;
    Result<AdapterReading> r = source.read();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->adapters[1].LinkSpeed, "144.4 Mbps");
    EXPECT_EQ(r->adapters[0].LinkSpeed, "");  // the script's text, untouched
    // Anything else that changes with it still renews the list at once.
    m.row(12).linkSpeed = 866700000;
    m.row(12).operStatus = kDown;
    // No time has passed since the last read, so the quarter hour is still running. The state
    // change in the same pass must override it.
    EXPECT_EQ(scriptPasses(m, source, 2), (std::vector<int>{0}));
}

TEST(AdapterSource, WhileNobodyLooksOnlyTheCountersAreRead) {
    FakeMachine m;
    AdapterSource source = m.source();
    bool looked = false;
    // The lambda reads the local flag by reference, so setting looked later switches the same
    // source between hidden and shown.
    source.setLookedAt([&looked] { return looked; });
    // Started hidden (with Windows): the first list still notes its addresses.
    Result<AdapterReading> first = source.read();
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(m.scriptRuns, 1);
    EXPECT_EQ(first->tcpCount, std::nullopt) << "nothing read yet";
    // Taken after the first read, which may read addresses for its list. From here on a hidden
    // pass must leave both counts unchanged.
    const int addressReads = m.addressReads, tcpReads = m.tcpReads;
    const auto hidden = scriptPasses(m, source, kPassesPerHour, [&](int pass) {
        busyButUnchanged(m, pass);
        if (pass == 100) m.addresses[1].ipv4 = "192.168.1.99";  // seen once someone looks
    });
    // The address changed at pass 100 goes unnoticed for the remaining 800 passes, since noticing
    // it would take an address read.
    EXPECT_TRUE(hidden.empty());
    EXPECT_EQ(m.addressReads, addressReads);
    EXPECT_EQ(m.tcpReads, tcpReads);

    looked = true;
    m.tcp = 9;
    m.now += 4s;
    Result<AdapterReading> shown = source.read();
    ASSERT_TRUE(shown.ok());
    // The first shown pass compares with the addresses noted for the first list, so a change made
    // at any time while hidden is still found.
    EXPECT_EQ(m.scriptRuns, 2) << "the address changed while hidden";
    EXPECT_EQ(shown->tcpCount, 9);
    EXPECT_TRUE(shown->tcpCountRead);
    // Hidden again: the count stays the last one read, and says so.
    looked = false;
    // 30 must not appear below: hidden passes repeat the 9 read while shown, and tcpCountRead
    // tells the two cases apart.
    m.tcp = 30;
    EXPECT_TRUE(scriptPasses(m, source, 3).empty());
    m.now += 4s;
    const Result<AdapterReading> hiddenAgain = source.read();
    EXPECT_EQ(hiddenAgain->tcpCount, 9);
    EXPECT_FALSE(hiddenAgain->tcpCountRead);
    looked = true;
    // The list was renewed in the shown pass above, so coming back into view is no reason in
    // itself to start the script.
    EXPECT_TRUE(scriptPasses(m, source, 3).empty()) << "nothing changed";
}

// The counterpart of the test above on changes that do start it: each of these is made at pass 4
// and stays, yet pass 0 must remain the only start. An unreadable address table counts as no news,
// unlike an unreadable interface table, and addresses are compared without regard to their order.
TEST(AdapterSource, WhatTheListDoesNotShowStartsNoScript) {
    const struct {
        const char* what;
        std::function<void(FakeMachine&)> change;
    } quiet[] = {
        {"unlisted interface changes state", [](FakeMachine& m) { m.row(1).operStatus = kDown; }},
        {"unlisted interface gains an address", [](FakeMachine& m) { m.addresses.push_back({1, "127.0.0.2"}); }},
        {"addresses listed in another order", [](FakeMachine& m) { std::swap(m.addresses[1], m.addresses[2]); }},
        {"address table unreadable", [](FakeMachine& m) { m.addressesFail = true; }},
        {"packet counters jump", [](FakeMachine& m) { m.row(11).inPackets += 1000000; }},
    };
    for (const auto& q : quiet) {
        FakeMachine m;
        AdapterSource source = m.source();
        const auto ran = scriptPasses(m, source, 30, [&](int pass) {
            if (pass == 4) q.change(m);
            busyButUnchanged(m, pass);
        });
        EXPECT_EQ(ran, std::vector<int>{0}) << q.what;
    }
}

// The failed reads of passes 3 to 6 must leave the last known addresses in place. Pass 7 then
// compares the new address with the one from before the gap; taking a failed read as an empty list
// would start the script at pass 3.
TEST(AdapterSource, AddressChangeWhileTheAddressTableWasUnreadableIsSeenLater) {
    FakeMachine m;
    AdapterSource source = m.source();
    const auto ran = scriptPasses(m, source, 12, [&](int pass) {
        if (pass == 3) m.addressesFail = true;
        if (pass == 4) m.addresses[1].ipv4 = "192.168.1.99";
        if (pass == 7) m.addressesFail = false;
    });
    EXPECT_EQ(ran, (std::vector<int>{0, 7}));
}

TEST(AdapterSource, AdapterGoneFromTableAndScriptLeavesTheList) {
    FakeMachine m;
    AdapterSource source = m.source();
    ASSERT_TRUE(source.read().ok());
    m.now += 4s;
    m.table.erase(m.table.begin() + 2);
    m.scriptList.pop_back();
    // The missing row starts the script within this read, so the unplugged adapter is gone from
    // this very reading and the shorter list is still served with the table's counters.
    Result<AdapterReading> r = source.read();
    ASSERT_TRUE(r.ok()) << r.error().text;
    EXPECT_EQ(r->source, CounterSource::Native);
    ASSERT_EQ(r->adapters.size(), 1u);
    EXPECT_EQ(r->adapters[0].Name, "Ethernet");
}

// The script answered but the in-process reading failed: the script's
// reading is published, on the first pass and on any later one.
TEST(AdapterSource, ScriptReadingServesWhenTheInProcessReadingFails) {
    const struct {
        const char* what;
        std::function<void(FakeMachine&)> breakNative;
    } failures[] = {
        {"interface table unreadable", [](FakeMachine& m) { m.tableFails = true; }},
        {"name without an interface", [](FakeMachine& m) { m.aliases.erase("Wi-Fi"); }},
    };
    for (const auto& f : failures) {
        FakeMachine m;
        // Identifies the script's counters; the Wi-Fi row has 2000 received bytes.
        m.scriptCounter = 123;
        f.breakNative(m);
        AdapterSource source = m.source();
        Result<AdapterReading> r = source.read();
        ASSERT_TRUE(r.ok()) << f.what << ": " << r.error().text;
        EXPECT_EQ(r->source, CounterSource::Script) << f.what;
        ASSERT_EQ(r->adapters.size(), 2u) << f.what;
        EXPECT_EQ(r->adapters[1].Name, "Wi-Fi") << f.what;
        EXPECT_EQ(r->adapters[1].InBytes, 123u) << f.what;
        // The count comes from the script although the in-process one could have been read: the
        // reading is taken whole from one source.
        EXPECT_EQ(r->tcpCount, 42) << f.what;
        EXPECT_FALSE(source.scriptEveryPass()) << f.what;
        // The answer already fetched for the list is used again as the reading, so a failing first
        // pass costs one start and not two.
        EXPECT_EQ(m.scriptRuns, 1) << f.what;
    }
}

// One pass with the interface table unreadable between good ones: the
// script's reading serves it, or, with the script refused, it fails; the
// next pass reads in-process again.
TEST(AdapterSource, OneUnreadableTableBetweenGoodPasses) {
    for (const bool refused : {false, true}) {
        FakeMachine m;
        AdapterSource source = m.source();
        ASSERT_TRUE(source.read().ok());
        m.now += 4s;
        m.tableFails = true;
        m.scriptFails = refused;
        Result<AdapterReading> r = source.read();
        if (refused) {
            ASSERT_FALSE(r.ok());
            // With both sources failing, the script's error is the one reported, not the text of
            // the unreadable table.
            EXPECT_EQ(r.error().text, "powershell.exe: exit status 1: ");
        } else {
            ASSERT_TRUE(r.ok()) << r.error().text;
            EXPECT_EQ(r->source, CounterSource::Script);
        }
        m.now += 4s;
        m.tableFails = false;
        r = source.read();
        ASSERT_TRUE(r.ok()) << r.error().text;
        EXPECT_EQ(r->source, CounterSource::Native);
        EXPECT_FALSE(source.scriptEveryPass());
        // Refused a moment ago: the list comes from the table, without
        // starting the script again at once.
        EXPECT_EQ(source.listFromTable(), refused) << refused;
        // The third pass adds no start in either case. Not refused, it uses the list that the
        // second pass fetched; refused 4 s ago, it makes do with the table.
        EXPECT_EQ(m.scriptRuns, 2) << refused;
    }
}

TEST(AdapterSource, TwoFailuresInARowGoBackToTheScriptUntilTheRetry) {
    FakeMachine m;
    m.tableFails = true;
    AdapterSource source = m.source();
    Result<AdapterReading> r = source.read();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->source, CounterSource::Script);
    EXPECT_FALSE(source.scriptEveryPass());
    m.now += 4s;
    r = source.read();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->source, CounterSource::Script);
    EXPECT_EQ(r->tcpCount, 42);  // the script's count, as before
    EXPECT_TRUE(source.scriptEveryPass());

    // Script every pass until the retry, also once the table reads again.
    m.tableFails = false;
    int runs = m.scriptRuns;
    // Covers the passes strictly before the retry. The 4 s added after the loop then land exactly
    // on kNativeRetry, counted from the second failure.
    for (auto t = 4s; t < kNativeRetry; t += 4s) {
        m.now += 4s;
        r = source.read();
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r->source, CounterSource::Script);
        // One start per pass, neither skipped nor doubled.
        EXPECT_EQ(m.scriptRuns, ++runs);
    }
    m.now += 4s;  // the retry: the list is taken afresh with it
    r = source.read();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->source, CounterSource::Native);
    EXPECT_EQ(m.scriptRuns, ++runs);
    EXPECT_FALSE(source.scriptEveryPass());
    // Back to normal: the retry's list counts as current, and later passes run without the script.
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
    // Jumps straight to the retry with the table still unreadable. After a switch a single failure
    // is enough to stay with the script; the usual second one is not waited for.
    m.now += kNativeRetry;
    Result<AdapterReading> r = source.read();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->source, CounterSource::Script);
    EXPECT_TRUE(source.scriptEveryPass());
}

// A listed name that luidOf cannot resolve counts as a failed in-process reading, with the same
// two-pass rule as an unreadable table.
TEST(AdapterSource, NameWithoutInterfaceFallsBackAfterTwoPasses) {
    FakeMachine m;
    m.aliases.erase("Wi-Fi");
    AdapterSource source = m.source();
    Result<AdapterReading> r = source.read();
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(source.scriptEveryPass());
    m.now += 4s;
    r = source.read();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->source, CounterSource::Script);
    EXPECT_TRUE(source.scriptEveryPass());
    EXPECT_EQ(m.scriptRuns, 2);  // once per pass, never twice in one
}

TEST(AdapterSource, RefusedScriptLeavesTheTableListFromTheFirstPass) {
    FakeMachine m;
    m.scriptFails = true;
    AdapterSource source = m.source();
    Result<AdapterReading> r = source.read();
    ASSERT_TRUE(r.ok()) << r.error().text;
    EXPECT_EQ(r->source, CounterSource::Native);
    EXPECT_TRUE(source.listFromTable());
    EXPECT_EQ(r->tcpCount, 5);
    ASSERT_EQ(r->adapters.size(), 2u);  // the loopback is left out
    const Adapter& e = r->adapters[0];
    // Everything here is built from the table: the address is joined through luid 11, the MAC
    // bytes are written as hex pairs, and 1000000000 becomes "1 Gbps".
    EXPECT_EQ(testing_support::texts(e), (testing_support::AdapterTexts{"Ethernet", "Ethernet denetleyicisi", "Up",
                                                                        "192.168.1.20", "00-15-5D-01-02-0B", "1 Gbps"}));
    EXPECT_EQ(e.InBytes, 1000u);
    EXPECT_EQ(e.OutBytes, 500u);
    EXPECT_TRUE(e.HasPackets);
    EXPECT_EQ(r->adapters[1].Name, "Wi-Fi");
    EXPECT_EQ(r->adapters[1].IPv4, "10.0.0.7");

    m.now += 4s;
    m.row(12).inOctets = 2600;
    r = source.read();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->adapters[1].InBytes, 2600u);
    // The second pass, 4 s after the refusal, follows the counters without trying the script
    // again.
    EXPECT_EQ(m.scriptRuns, 1);
}

TEST(AdapterSource, RefusedScriptIsTriedAgainHourlyAtIdle) {
    FakeMachine m;
    m.scriptFails = true;
    AdapterSource source = m.source();
    // Without any change the attempts fall on passes 0, 900 and 1800, an hour apart. Each is
    // refused again and leaves the list from the table in use.
    EXPECT_EQ(scriptPasses(m, source, 2 * kPassesPerHour + 1, [&](int pass) { busyButUnchanged(m, pass); }),
              (std::vector<int>{0, kPassesPerHour, 2 * kPassesPerHour}));
    EXPECT_TRUE(source.listFromTable());
}

TEST(AdapterSource, RefusedScriptIsTriedAgainOnAChangeAMinuteAfterTheRefusal) {
    FakeMachine m;
    m.scriptFails = true;
    AdapterSource source = m.source();
    const auto ran = scriptPasses(m, source, 40, [&](int pass) {
        if (pass == 5) m.row(11).operStatus = kDown;  // 20 s after the refusal
        if (pass == 30) m.row(11).operStatus = kUp;   // 2 minutes after it
    });
    // The change at pass 5 comes too early and is not saved up: nothing starts when the minute is
    // over at pass 15. It takes the new change at pass 30.
    EXPECT_EQ(ran, (std::vector<int>{0, 30}));

    // The table list followed both changes without the script.
    m.now += 4s;
    m.row(11).operStatus = kDown;
    // Together with the state kDown this yields the status "Disconnected". The script is not
    // involved, as the refusal at pass 30 is only 40 s old.
    m.row(11).mediaDisconnected = true;
    m.addresses.erase(m.addresses.begin() + 1);
    Result<AdapterReading> r = source.read();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->adapters[0].Status, "Disconnected");
    EXPECT_EQ(r->adapters[0].IPv4, "");
}

TEST(AdapterSource, TheRetrySettingSetsHowSoonAChangeTriesARefusedScriptAgain) {
    const struct {
        std::chrono::seconds retryOnChange;
        std::vector<int> ran;
    } cases[] = {
        // Changes 8, 12, 20 and 28 s after the start: 8 s after a refusal is
        // too soon for 10 s, 12 s is not; the one at 20 s is 8 s after the
        // refusal at 12 s.
        {10s, {0, 3, 7}},
        {kScriptRetryOnChange, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.retryOnChange.count());
        FakeMachine m;
        m.scriptFails = true;
        AdapterSource source = m.source(c.retryOnChange);
        // The state is toggled rather than set, so each of the four passes differs from the one
        // before it. With the default setting all four fall within the first 28 s, too soon for a
        // new attempt.
        const auto ran = scriptPasses(m, source, 10, [&](int pass) {
            if (pass == 2 || pass == 3 || pass == 5 || pass == 7)
                m.row(11).operStatus = m.row(11).operStatus == kUp ? kDown : kUp;
        });
        EXPECT_EQ(ran, c.ran);
        EXPECT_TRUE(source.listFromTable());
    }
}

TEST(AdapterSource, ScriptAnsweringAgainTakesItsListBack) {
    FakeMachine m;
    m.scriptFails = true;
    AdapterSource source = m.source();
    ASSERT_TRUE(source.read().ok());
    ASSERT_TRUE(source.listFromTable());
    // The script would answer from here on, but nothing tells the source so. It finds out at the
    // next attempt, which the speed change at pass 20 sets off, 80 s after the refusal.
    m.scriptFails = false;
    const auto ran = scriptPasses(m, source, 40, [&](int pass) {
        if (pass == 20) m.row(12).linkSpeed = 100000000;
    });
    EXPECT_EQ(ran, std::vector<int>{20});
    EXPECT_FALSE(source.listFromTable());
    Result<AdapterReading> r = source.read();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->adapters[0].Description, "Ethernet adaptörü");
}

TEST(AdapterSource, NewListsAreTracedWithTheirCounters) {
    FakeMachine m;
    AdapterSource source = m.source();
    (void)scriptPasses(m, source, 10);
    // Ten passes leave one line, since only a new list is traced. The figures are the table's even
    // though the script made the list; its own counters are 0 here.
    EXPECT_EQ(m.traces, std::vector<std::string>{"Vuko bağdaştırıcılar (betik): Ethernet 1000/500, Wi-Fi 2000/900"});

    FakeMachine refused;
    refused.scriptFails = true;
    AdapterSource fromTable = refused.source();
    (void)scriptPasses(refused, fromTable, 10);
    // The refusal is traced first and then the list that replaces it, again once for ten passes.
    EXPECT_EQ(refused.traces,
              (std::vector<std::string>{"Vuko bağdaştırıcı betiği çalışmadı: powershell.exe: exit status 1: ",
                                        "Vuko bağdaştırıcılar (arabirim tablosu): Ethernet 1000/500, Wi-Fi 2000/900"}));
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
        // Wall clock and monotonic clock advance together, 4 s per pass. The wall time is worked
        // out from the pass number, so pass and m.now must be moved in the same place.
        return PassTime{ZonedTime::fromUnixNanos(1741170000LL * 1000000000 + pass * 4000000000LL, 0), m.now};
    };
    deps.sample = [] { return PerformanceSample{1, 1, 1, 1}; };
    deps.readAdapters = [&] {
        // 500,000 bytes a pass natively, 5,000,000 by the script.
        m.row(11).inOctets += 500000;
        m.scriptCounter += 5000000;
        // Passes 3 and 4 fail, the two in a row that it takes to switch to the script.
        m.tableFails = pass >= 3 && pass < 5;
        return source.read();
    };
    deps.notifyTray = [](std::string_view, std::string_view) {};
    deps.startAudit = [] {};
    // Called at the end of each pass, so published[i] is the record of pass i. The copy is made
    // under the lock that guards app->live, and the loop ends after pass 80.
    deps.waitTick = [&] {
        std::shared_lock lock(app->mu);
        published.push_back(app->live);
        m.now += 4s;
        return ++pass < 81;
    };
    monitor(*app, deps);

    // Pass 3 publishes the script's reading (a new base); the second
    // failure (pass 4) hands over to the script for 300 s, so pass 4 + 75
    // tries the in-process path again.
    auto down = [&](size_t i) { return published.at(i).Adapters.at(0).DownMbps; };
    EXPECT_EQ(down(2), 1.0);  // native: 500,000 bytes in 4 s
    EXPECT_EQ(published[3].NetError, "");
    EXPECT_EQ(down(3), 0);     // the script: a new base
    EXPECT_EQ(down(4), 10.0);  // script against script
    EXPECT_EQ(down(78), 10.0);
    EXPECT_EQ(published[79].NetError, "");  // native again, a new base
    EXPECT_EQ(down(79), 0);
    EXPECT_EQ(down(80), 1.0);
    for (const Live& l : published) {
        EXPECT_EQ(l.NetError, "");
        // A difference taken between the two sources would be near 900000000000 bytes, about 1.8
        // million Mbps over 4 s. The limit of 10 would catch it in any pass.
        for (const Adapter& a : l.Adapters) EXPECT_LE(a.DownMbps, 10.0);
    }
}

}  // namespace
}  // namespace vuko
