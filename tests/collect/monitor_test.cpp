/*
 * Runs the monitor loop in simulated time and checks what each pass publishes: rates, errors,
 * alerts, scheduled audits, data usage and quota warnings. A test fills a MonitorRun with readings
 * and samples; run() turns them into the MonitorDeps callbacks, calls monitor() and records the
 * published record, balloons, saves and figures by pass. Passes are numbered from 0 and lie 4
 * seconds apart unless the test sets another gap, so a pass number also states a time. The App
 * carries live data, configuration and usage from one run to the next, and its lock is taken
 * wherever a callback touches them. The Ticker and the small rate functions are tested directly.
 */
#include "collect/monitor.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>

#include "collect/command_line.hpp"
#include "collect/ticker.hpp"
#include "core/usage.hpp"
#include "test_support.hpp"

namespace vuko {
namespace {

using namespace std::chrono_literals;
using testing_support::TempApp;
using SteadyTime = std::chrono::steady_clock::time_point;

// Simulated time: the clock moves only when a step says so.
struct Sim {
    // The steady clock. wall() subtracts the same 1000 hours, so the two values have to be changed
    // together.
    SteadyTime mono{std::chrono::hours(1000)};
    // 2025-03-05, 10:20 UTC and 13:20 local time at three hours' offset. The usage tests look up
    // their bytes under this local date.
    ZonedTime wallBase = ZonedTime::fromUnixNanos(1741170000LL * 1000000000LL, 3 * 3600);

    // Derived from the steady clock, so both advance in step. Changing wallBase during a run moves
    // the wall clock alone, which is how a user setting the clock is played.
    ZonedTime wall() const {
        const int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(mono.time_since_epoch() -
                                                                                std::chrono::hours(1000))
                               .count();
        return ZonedTime::fromUnixNanos(wallBase.unixNanos() + ns, wallBase.offsetSeconds);
    }
};

// Packet counters are absent unless asked for, and absent is not the same as zero: no packet rate
// may be taken from them.
Adapter counters(const char* name, uint64_t in, uint64_t out, bool hasPackets = false,
                 uint64_t inPackets = 0, uint64_t outPackets = 0) {
    Adapter a;
    a.Name = name;
    a.InBytes = in;
    a.OutBytes = out;
    a.HasPackets = hasPackets;
    a.InPackets = inPackets;
    a.OutPackets = outPackets;
    return a;
}

Result<AdapterReading> good(std::vector<Adapter> adapters, std::optional<int64_t> tcp = 7) {
    return AdapterReading{std::move(adapters), tcp};
}

Result<AdapterReading> failed(const char* text) { return Error{text}; }

struct Balloon {
    uint64_t pass;
    std::string title, text;
};

// Runs the loop in simulated time. Each pass takes its reading (and
// sample) from the scripts; between passes the clock moves by gap.
class MonitorRun {
public:
    // Holds a reference, so the App must outlive the run. Several runs may follow each other on
    // one App to see what stays in it.
    explicit MonitorRun(App& app) : app_(app) {}

    // One is taken per pass. When the queue is empty the pass gets a good reading without
    // adapters, so tests about CPU or audits need not fill it.
    std::deque<Result<AdapterReading>> readings;
    // Used up first, one per pass; afterwards defaultSample serves the remaining passes.
    std::deque<PerformanceSample> samples;
    PerformanceSample defaultSample{10, 50, 16, 8};
    // Called inside readAdapters, before the reading is taken. Some tests lock app.mu exclusively
    // here, which works only as long as the monitor does not hold that lock while it reads.
    std::function<void(uint64_t pass)> duringReading;
    // Receives the number of the pass just finished and gives the time until the next one starts.
    std::function<std::chrono::nanoseconds(uint64_t pass)> gap = [](uint64_t) { return 4s; };
    std::vector<Balloon> balloons;
    // The index is the pass number, because one copy is added at the end of each pass.
    std::vector<Live> published;  // the record after each pass
    int audits = 0;
    std::vector<uint64_t> usageSaves;  // the pass of each save
    std::function<bool(uint64_t pass)> saveFails = [](uint64_t) { return false; };
    std::chrono::seconds usageSavePeriod = kUsageSavePeriod;
    bool writesFiles = false;  // a save writes traffic-usage.json itself
    std::function<bool(uint64_t pass)> trayShown;  // none: always
    std::vector<LiveFigures> figures;
    // liveChanges and the published time when each pass said it was done.
    std::vector<std::pair<uint64_t, ZonedTime>> passesDone;
    Sim sim;

    // Pass numbering goes on from where it stopped, so use a new MonitorRun for a second run. At
    // least one pass runs, unless done is closed beforehand.
    void run(uint64_t passes) {
        MonitorDeps deps;
        deps.now = [this] { return PassTime{sim.wall(), sim.mono}; };
        deps.sample = [this] {
            if (samples.empty()) return defaultSample;
            PerformanceSample s = samples.front();
            samples.pop_front();
            return s;
        };
        deps.readAdapters = [this] {
            if (duringReading) duringReading(pass_);
            if (readings.empty()) return good({});
            Result<AdapterReading> r = std::move(readings.front());
            readings.pop_front();
            return r;
        };
        deps.notifyTray = [this](std::string_view title, std::string_view text) {
            balloons.push_back({pass_, std::string(title), std::string(text)});
        };
        deps.startAudit = [this] { ++audits; };
        deps.saveUsage = [this]() -> Status {
            // Noted before the outcome is decided, so usageSaves lists attempts, failed ones
            // included.
            usageSaves.push_back(pass_);
            if (saveFails(pass_)) return Error{"write: no space left on device"};
            if (writesFiles) {
                if (const Result<UsageSaved> saved = app_.usageSave(); !saved) return saved.error();
            }
            return Status::success();
        };
        // Left unset when the test gives no trayShown, which leaves the monitor free to notify in
        // any pass.
        if (trayShown) deps.canNotify = [this] { return trayShown(pass_); };
        deps.usageSavePeriod = usageSavePeriod;
        deps.showFigures = [this](const LiveFigures& f) { figures.push_back(f); };
        deps.passDone = [this] {
            // Takes the lock itself, so the monitor must have released it by the time it reports
            // the pass as done. The same goes for waitTick below.
            std::shared_lock lock(app_.mu);
            passesDone.push_back({app_.liveChanges.load(), app_.live.At});
        };
        deps.waitTick = [this, passes] {
            {
                std::shared_lock lock(app_.mu);
                published.push_back(app_.live);
            }
            // Checked before the clock moves. After the run sim.wall() is therefore still the time
            // of the last pass, which tests compare with the published At.
            if (app_.done.isClosed() || pass_ + 1 >= passes) return false;
            sim.mono += gap(pass_);
            ++pass_;
            return true;
        };
        monitor(app_, std::move(deps));
    }

private:
    App& app_;
    uint64_t pass_ = 0;
};

TEST(Monitor, FirstPassPublishesAtOnceWithoutRates) {
    TempApp app;
    MonitorRun run(*app);
    run.samples = {{12.345, 45, 15.94, 7.25}};
    run.readings.push_back(good({counters("Ethernet", 5000000, 1000, true, 10, 10)}, 3));
    run.run(1);
    ASSERT_EQ(run.published.size(), 1u);
    const Live& l = run.published[0];
    EXPECT_TRUE(l.At.sameInstant(run.sim.wall()));
    // Figures are rounded to one decimal: 12.345 gives 12.3 and 15.94 gives 15.9.
    EXPECT_EQ(l.CPU, 12.3);
    EXPECT_EQ(l.RAM, 45);
    EXPECT_EQ(l.TotalMemGB, 15.9);
    EXPECT_EQ(l.UsedMemGB, 7.3);  // 72.5 rounds away from zero
    ASSERT_EQ(l.Adapters.size(), 1u);
    EXPECT_EQ(l.Adapters[0].DownMbps, 0);
    EXPECT_EQ(l.Adapters[0].DownPps, 0);
    // The raw counter is published from the first pass on, although no rate can be taken without
    // an earlier reading.
    EXPECT_EQ(l.Adapters[0].InBytes, 5000000u);
    EXPECT_EQ(l.TCPCount, 3);
    EXPECT_EQ(l.NetError, "");
}

TEST(Monitor, EveryPassCountsALiveChangeAndSaysSoOnceItsRecordIsPublished) {
    TempApp app;
    MonitorRun run(*app);
    run.readings.push_back(good({counters("Ethernet", 1000, 1000)}));
    run.readings.push_back(failed("okunamadı"));
    run.readings.push_back(good({counters("Ethernet", 2000, 2000)}));
    const uint64_t appChangesBefore = app->changes.load();
    run.run(3);
    ASSERT_EQ(run.passesDone.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // Counts 1, 2, 3: the failed second pass is a live change as well. The time compared next
        // shows that the new record was already in place when the pass was reported.
        EXPECT_EQ(run.passesDone[i].first, i + 1);
        EXPECT_TRUE(run.passesDone[i].second.sameInstant(run.published[i].At)) << i;
    }
    // The audits' and settings' pages are not painted again for a pass.
    EXPECT_EQ(app->changes.load(), appChangesBefore);
}

TEST(Monitor, RatesFromTwoGoodReadings) {
    // Bytes × 8 over 4 s, rounded to two decimals: 5000000 gives 10.0, 1234567 gives 2.469 and so
    // 2.47, 12500 gives 0.025 and so 0.03. Packets are rounded to whole numbers, halves up: 10 in
    // 4 s is 2.5 and shows 3, 2 is 0.5 and shows 1.
    const struct {
        uint64_t inDelta, outDelta, packetDelta;
        double down, up, pps;
    } cases[] = {
        {5000000, 0, 10, 10.0, 0, 3},
        {1234567, 12500, 0, 2.47, 0.03, 0},
        {12500, 1, 2, 0.03, 0, 1},
    };
    for (const auto& c : cases) {
        TempApp app;
        MonitorRun run(*app);
        run.readings.push_back(good({counters("Ethernet", 1000, 2000, true, 100, 100)}));
        run.readings.push_back(good({counters("Ethernet", 1000 + c.inDelta, 2000 + c.outDelta, true,
                                              100 + c.packetDelta, 100)}));
        run.run(2);
        const Adapter& a = run.published[1].Adapters.at(0);
        EXPECT_EQ(a.DownMbps, c.down) << c.inDelta;
        EXPECT_EQ(a.UpMbps, c.up) << c.outDelta;
        EXPECT_EQ(a.DownPps, c.pps) << c.packetDelta;
        EXPECT_EQ(a.UpPps, 0);
    }
}

TEST(Monitor, ShortIntervalCountsAsFourSeconds) {
    TempApp app;
    MonitorRun run(*app);
    run.gap = [](uint64_t) { return 300ms; };
    run.readings.push_back(good({counters("Ethernet", 0, 0)}));
    run.readings.push_back(good({counters("Ethernet", 5000000, 0)}));
    run.run(2);
    // Over the real 0.3 s this would be about 133 Mbps. Passes that follow each other too closely
    // are divided by the normal 4 s instead.
    EXPECT_EQ(run.published[1].Adapters.at(0).DownMbps, 10.0);
}

TEST(Monitor, CounterThatWentBackGivesZeroThenBecomesTheBase) {
    TempApp app;
    MonitorRun run(*app);
    run.readings.push_back(good({counters("Ethernet", 9000000, 100)}));
    // The received counter falls back while the sent counter rises by 5000000. The directions are
    // judged separately, so one shows 0 and the other a true 10.0.
    run.readings.push_back(good({counters("Ethernet", 500, 5000100)}));
    run.readings.push_back(good({counters("Ethernet", 5000500, 5000100)}));
    run.run(3);
    EXPECT_EQ(run.published[1].Adapters.at(0).DownMbps, 0);
    EXPECT_EQ(run.published[1].Adapters.at(0).UpMbps, 10.0);
    // Measured from the lower value 500, not from the 9000000 before the reset, which would have
    // given zero again.
    EXPECT_EQ(run.published[2].Adapters.at(0).DownMbps, 10.0);
}

TEST(Monitor, NewAdapterAndMissingPacketCountersGiveZero) {
    TempApp app;
    MonitorRun run(*app);
    run.readings.push_back(good({counters("A", 0, 0, false, 0, 0), counters("B", 0, 0, true, 0, 0)}));
    // A gains packet counters, B has had them from the start and C is new. 40 packets in 4 s make
    // 10 a second, which only B may show.
    run.readings.push_back(good({counters("A", 5000000, 0, true, 40, 40), counters("B", 0, 0, true, 40, 40),
                                 counters("C", 5000000, 0, true, 40, 40)}));
    run.run(2);
    const std::vector<Adapter>& a = run.published[1].Adapters;
    EXPECT_EQ(a[0].DownMbps, 10.0);
    EXPECT_EQ(a[0].DownPps, 0);  // no packet counters in the earlier reading
    EXPECT_EQ(a[1].DownPps, 10);
    EXPECT_EQ(a[1].UpPps, 10);
    EXPECT_EQ(a[2].DownMbps, 0);  // not in the previous reading
}

TEST(Monitor, FailedReadingKeepsListAndMeasuresFromLastGoodOne) {
    TempApp app;
    MonitorRun run(*app);
    run.readings.push_back(good({counters("Ethernet", 0, 0)}));
    run.readings.push_back(good({counters("Ethernet", 5000000, 0)}));
    run.readings.push_back(failed("powershell.exe: exit status 1: "));
    run.readings.push_back(good({counters("Ethernet", 15000000, 0)}));
    run.samples = {{1, 20, 16, 8}, {2, 21, 16, 8}, {3.04, 22, 16, 8}, {4, 23, 16, 8}};
    run.run(4);

    // CPU, memory and time are this pass's own even though the reading failed. The adapters and
    // their rates are those of the pass before, and the TCP count is dropped rather than kept.
    const Live& bad = run.published[2];
    EXPECT_EQ(bad.NetError, "powershell.exe: exit status 1: ");
    EXPECT_FALSE(bad.TCPCount.has_value());
    ASSERT_EQ(bad.Adapters.size(), 1u);
    EXPECT_EQ(bad.Adapters[0].InBytes, 5000000u);  // the earlier list with its rates
    EXPECT_EQ(bad.Adapters[0].DownMbps, 10.0);
    EXPECT_EQ(bad.CPU, 3.0);
    EXPECT_EQ(bad.RAM, 22);
    EXPECT_FALSE(bad.At.sameInstant(run.published[1].At));

    // 10,000,000 bytes over the 8 seconds since the last good reading.
    EXPECT_EQ(run.published[3].Adapters.at(0).DownMbps, 10.0);
    EXPECT_EQ(run.published[3].NetError, "");
    EXPECT_EQ(run.published[3].TCPCount, 7);
}

TEST(Monitor, FailedFirstReadingPublishesNoAdapters) {
    TempApp app;
    MonitorRun run(*app);
    run.readings.push_back(failed("boom"));
    run.readings.push_back(good({counters("Ethernet", 5000000, 0)}));
    run.run(2);
    EXPECT_TRUE(run.published[0].Adapters.empty());
    // The failed pass leaves nothing to measure from, so the first good reading counts as a first
    // one and 5000000 is not taken as traffic.
    EXPECT_EQ(run.published[1].Adapters.at(0).DownMbps, 0);  // no earlier good reading
}

// Readings that keep failing: the second failed pass in a row says why,
// every pass still reads, and the first good one ends it.
TEST(Monitor, SecondFailedReadingInARowSaysWhyUntilAGoodOne) {
    TempApp app;
    MonitorRun run(*app);
    const Error refused = runFailure("powershell.exe", exitStatusText(1),
                                     "This program is blocked by group policy.\r\n", ErrorKind::ExitCode);
    const Error table{"Ağ sayaçları okunamadı: GetIfTable2: Erişim engellendi."};
    run.readings.push_back(good({counters("Ethernet", 0, 0)}));
    run.readings.push_back(refused);
    run.readings.push_back(refused);
    run.readings.push_back(table);
    run.readings.push_back(good({counters("Ethernet", 5000000, 0)}));
    run.readings.push_back(table);
    run.readings.push_back(table);
    run.run(7);
    ASSERT_EQ(run.published.size(), 7u);
    EXPECT_TRUE(run.readings.empty());  // one reading on every pass
    // NetFailure stays empty on a single failure and appears from the second in a row, with the
    // reason of the pass itself: pass 3 already shows the table's error. The good pass 4 resets
    // this, so pass 5 is silent again and pass 6 is not.
    const std::string shown[] = {
        "",
        "",
        "PowerShell betik çalıştırmayı engelledi: This program is blocked by group policy.",
        "Ağ sayaçları okunamadı: GetIfTable2: Erişim engellendi.",
        "",
        "",
        "Ağ sayaçları okunamadı: GetIfTable2: Erişim engellendi.",
    };
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(run.published[i].NetFailure, shown[i]) << i;
        // NetError, in contrast, is set on each failed pass, the first one included.
        EXPECT_EQ(run.published[i].NetError.empty(), i == 0 || i == 4) << i;
    }
    // The good pass measured from the last good reading, 16 s before.
    EXPECT_EQ(run.published[4].Adapters.at(0).DownMbps, 2.5);
}

TEST(Monitor, CpuAlertInThirdPassThenAfterQuietTime) {
    TempApp app;
    MonitorRun run(*app);
    run.defaultSample = {93.44, 50, 16, 8};
    run.run(160);
    ASSERT_EQ(run.balloons.size(), 2u);
    // The third pass over the limit, 8 s after the start; one or two high passes raise nothing.
    EXPECT_EQ(run.balloons[0].pass, 2u);
    EXPECT_EQ(run.balloons[0].title, "Yüksek CPU kullanımı");
    EXPECT_EQ(run.balloons[0].text, "CPU: %93.4");
    // Pass 2 is at 8 s; 4 × 152 − 8 = 600 is not more than 600, pass 153 is.
    EXPECT_EQ(run.balloons[1].pass, 153u);
}

TEST(Monitor, BothAlertsInOnePassCpuFirstAndSharedQuietTime) {
    TempApp app;
    MonitorRun run(*app);
    run.defaultSample = {100, 91, 16, 15};
    // CPU and RAM are over their limits for three passes, so both are announced in pass 2. Later
    // passes stay high as well, but one quiet time covers both kinds and no further balloon
    // follows.
    run.samples = {{100, 91, 16, 15}, {100, 91, 16, 15}, {100, 91, 16, 15}, {10, 95, 16, 15}};
    run.run(5);
    ASSERT_EQ(run.balloons.size(), 2u);
    EXPECT_EQ(run.balloons[0].text, "CPU: %100.0");
    EXPECT_EQ(run.balloons[1].title, "Yüksek RAM kullanımı");
    EXPECT_EQ(run.balloons[1].text, "RAM: %91.0");
    EXPECT_EQ(run.balloons[1].pass, 2u);
}

TEST(Monitor, LimitsAtOrBelowZeroAndNotifyOffRaiseNothing) {
    // Usage of 100 is above 0 and above negative limits, so a plain comparison would raise an
    // alert here. Such a limit has to mean that the alert is off. Six passes are more than the
    // three an alert needs.
    const struct {
        int64_t cpuLimit, ramLimit;
        bool notify;
    } cases[] = {{0, 0, true}, {-5, -1, true}, {90, 90, false}};
    for (const auto& c : cases) {
        TempApp app;
        app->cfg.CPULimit = c.cpuLimit;
        app->cfg.RAMLimit = c.ramLimit;
        app->cfg.Notify = c.notify;
        MonitorRun run(*app);
        run.defaultSample = {100, 100, 16, 16};
        run.run(6);
        EXPECT_TRUE(run.balloons.empty()) << c.cpuLimit << " " << c.notify;
    }
}

TEST(Monitor, NotifyOffLeavesLastAlertUntouched) {
    TempApp app;
    app->cfg.Notify = true;
    MonitorRun run(*app);
    run.defaultSample = {95, 10, 16, 8};
    // The alert of pass 2 starts the quiet time; with Notify off from pass 3
    // on nothing is raised, and turned on again at pass 10 the quiet time of
    // pass 2 still holds.
    run.duringReading = [&](uint64_t pass) {
        std::unique_lock lock(app->mu);
        app->cfg.Notify = pass < 3 || pass >= 10;
    };
    run.run(12);
    ASSERT_EQ(run.balloons.size(), 1u);
    EXPECT_EQ(run.balloons[0].pass, 2u);
}

TEST(Monitor, ExactLimitRaisesAlert) {
    TempApp app;
    app->cfg.CPULimit = 80;
    MonitorRun run(*app);
    run.defaultSample = {80, 10, 16, 8};
    run.run(3);
    // The value equals the limit, which already counts as too high.
    ASSERT_EQ(run.balloons.size(), 1u);
    EXPECT_EQ(run.balloons[0].text, "CPU: %80.0");
}

TEST(Monitor, ScheduledAudit) {
    TempApp app;
    const ZonedTime passTime = ZonedTime::fromUnixNanos(1741170000LL * 1000000000LL, 3 * 3600);
    // Written with offset 0 while passTime has three hours, so the cases also show that instants
    // are compared and not local times. A negative argument gives a time after the pass.
    auto minutesBefore = [&](int64_t m) {
        return ZonedTime::fromUnixNanos(passTime.unixNanos() - m * 60 * 1000000000LL, 0);
    };
    Config cfg;
    // The audit is due when more than the schedule has passed: 5 minutes exactly is not enough,
    // one nanosecond more is. INT64_MAX minutes has no nanosecond value in 64 bits, so it must not
    // wrap round to a short interval; without an earlier audit even that schedule is due. Zero
    // turns it off.
    const struct {
        int64_t schedule;
        bool scanning;
        ZonedTime lastScan;
        bool due;
    } cases[] = {
        {4, false, minutesBefore(60), false},
        {5, false, minutesBefore(6), true},
        {5, true, minutesBefore(6), false},
        {5, false, minutesBefore(5), false},  // exactly the schedule is not more
        {5, false, ZonedTime::fromUnixNanos(passTime.unixNanos() - 300000000001LL, 0), true},
        {5, false, ZonedTime{}, true},       // no audit yet
        {0, false, ZonedTime{}, false},
        {INT64_MAX, false, minutesBefore(6), false},
        {INT64_MAX, false, ZonedTime{}, true},
        {5, false, minutesBefore(-10), false},  // an audit in the future
    };
    for (const auto& c : cases) {
        cfg.ScheduleMinutes = c.schedule;
        EXPECT_EQ(scheduledAuditDue(cfg, c.scanning, c.lastScan, passTime), c.due)
            << c.schedule << " " << c.scanning << " " << formatRFC3339(c.lastScan);
    }

    // Through the loop: the first pass starts one, later passes see the new
    // lastScan.
    app->cfg.ScheduleMinutes = 5;
    MonitorRun run(*app);
    run.duringReading = [&](uint64_t pass) {
        if (pass == 1) {
            std::unique_lock lock(app->mu);
            // Plays the end of the audit that pass 0 started. The time is the current one, so the
            // schedule of 5 minutes starts anew.
            app->lastScan = run.sim.wall();
        }
    };
    run.run(3);
    EXPECT_EQ(run.audits, 1);
}

TEST(Monitor, AScheduledAuditThatFailsIsTriedAgainOnlyAfterTheSchedule) {
    TempApp app;
    app->cfg.ScheduleMinutes = 5;
    MonitorRun run(*app);
    // An hour of passes; every audit fails, so lastScan never moves.
    run.run(900);
    // An hour at one start per 5 minutes. Since lastScan stays empty, the wait must be measured
    // from the last start; otherwise all 900 passes would start an audit.
    EXPECT_EQ(run.audits, 12);
}

// Times outside 1677-2262 (the schedule's own start at year 1, a history
// from a clock once set to 1600) have no nanosecond count since 1970.
TEST(Monitor, AFailingScheduleAfterAnAuditDatedLongAgoStartsOneAuditNotOnePerPass) {
    TempApp app;
    app->cfg.ScheduleMinutes = 5;
    app->lastScan = ZonedTime::fromCivil(CivilTime{1600, 3, 5, 10}, 0);
    MonitorRun run(*app);
    run.run(10);
    // By lastScan the audit is overdue in each of the ten passes. The start made in the first one,
    // at most 36 s old, has to hold the others back.
    EXPECT_EQ(run.audits, 1);
}

// After a start in the background or a time hidden, the passes have left
// the TCP count out: it is read before the first frame shown, and a pass
// that began while hidden does not take it back.
TEST(Monitor, TheTcpCountIsReadBeforeTheFirstFrameShownAndNotTakenBackByAHiddenPass) {
    TempApp app;
    // A reading as the source gives it while hidden: the last count read, or none, marked as not
    // freshly read.
    auto hiddenReading = [](std::optional<int64_t> lastRead) {
        Result<AdapterReading> r = good({counters("Ethernet", 1000, 10)}, lastRead);
        r->tcpCountRead = false;
        return r;
    };
    MonitorRun hidden(*app);
    hidden.readings = {hiddenReading(std::nullopt), hiddenReading(std::nullopt)};
    hidden.run(2);
    EXPECT_FALSE(app->live.TCPCount.has_value()) << "never read while hidden";

    const uint64_t changes = app->liveChanges.load();
    // Plays the count being read just before the window shows. It is written into the live record
    // outside a pass and counts as a live change of its own.
    publishTcpCount(*app, [] { return std::optional<int64_t>(63); });
    EXPECT_EQ(app->live.TCPCount, 63);
    EXPECT_GT(app->liveChanges.load(), changes) << "the frame sees a change";
    publishTcpCount(*app, [] { return std::optional<int64_t>(); });
    EXPECT_EQ(app->live.TCPCount, 63) << "an unreadable table changes nothing";

    MonitorRun straddling(*app);
    // Began while hidden and carries the older 17. Because it is marked as not read, the newer 63
    // stays; a count that was read, as in the next run, replaces it.
    straddling.readings = {hiddenReading(17)};
    straddling.run(1);
    EXPECT_EQ(app->live.TCPCount, 63);
    MonitorRun shown(*app);
    shown.readings = {good({counters("Ethernet", 2000, 20)}, 64)};
    shown.run(1);
    EXPECT_EQ(app->live.TCPCount, 64);
}

TEST(Monitor, DoneDuringReadingFinishesThePassAndStops) {
    TempApp app;
    Sim sim;
    int samples = 0;
    MonitorDeps deps;
    deps.now = [&] { return PassTime{sim.wall(), sim.mono}; };
    deps.sample = [&] {
        ++samples;
        return PerformanceSample{5, 5, 1, 1};
    };
    deps.readAdapters = [&] {
        // Closes done in the middle of the second pass. The loop must still publish that pass and
        // stop at the following wait.
        if (samples == 2) app->done.close();
        return good({counters("Ethernet", 1, 1)});
    };
    deps.notifyTray = [](std::string_view, std::string_view) {};
    deps.startAudit = [] {};
    // The real ticker over the simulated clock: waiting moves the clock.
    Ticker ticker(kMonitorPeriod, [&] { return sim.mono; }, [&](Ticker::Clock::duration d) {
        // Looks at done before moving the clock, so simulated time stays at the second pass and
        // can be compared with its published time.
        if (app->done.isClosed()) return true;
        sim.mono += d;
        return false;
    });
    deps.waitTick = [&] { return ticker.next(); };
    monitor(*app, deps);

    EXPECT_EQ(samples, 2);
    std::shared_lock lock(app->mu);
    EXPECT_TRUE(app->live.At.sameInstant(sim.wall()));  // the second pass published
    EXPECT_EQ(app->live.Adapters.size(), 1u);
}

TEST(Monitor, ClosedBeforeStartRunsNoPass) {
    TempApp app;
    app->done.close();
    MonitorRun run(*app);
    run.run(5);
    // Not a single pass: done is looked at before the first one, too.
    EXPECT_TRUE(run.published.empty());
}

TEST(Ticker, KeepsAtMostOnePendingTick) {
    SteadyTime now{};
    std::vector<std::chrono::nanoseconds> waits;
    bool done = false;
    // The wait function returns true when done was signalled and false when the time simply ran
    // out.
    Ticker ticker(4s, [&] { return now; }, [&](Ticker::Clock::duration d) {
        waits.push_back(d);
        if (done) return true;
        now += d;
        return false;
    });
    // A quick pass: wait for the tick at 4 s.
    now += 1s;
    ASSERT_TRUE(ticker.next());
    EXPECT_EQ(now, SteadyTime{} + 4s);
    // A pass of 10 s (ticks at 8 and 12 fall during it): the next pass
    // starts at once, the other missed tick is dropped.
    now += 10s;
    // The clock is at 14 s now. Clearing the earlier waits leaves just those of the next call to
    // be counted.
    waits.clear();
    ASSERT_TRUE(ticker.next());
    EXPECT_EQ(now, SteadyTime{} + 14s);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0], 0s);  // only the look at the done signal
    // The following tick stays on the 4-second grid.
    ASSERT_TRUE(ticker.next());
    EXPECT_EQ(now, SteadyTime{} + 16s);
    // The done signal wins over a pending tick and ends a wait.
    now += 5s;
    // The clock is at 21 s, past the tick at 20, so a tick is pending. The ticker must ask about
    // done before it hands that tick out, and it must stay ended on the second call.
    done = true;
    EXPECT_FALSE(ticker.next());
    EXPECT_FALSE(ticker.next());
}

TEST(Ticker, EndsWhileWaitingOnDone) {
    TempApp app;
    SteadyTime now{};
    int waits = 0;
    Ticker ticker(4s, [&] { return now; }, [&](Ticker::Clock::duration d) {
        ++waits;
        if (waits == 2) app->done.close();  // closed part-way through a wait
        // Ends the wait halfway without a signal. The ticker has to notice that the tick is 2 s
        // away and wait again; the second wait reports done.
        now += d / 2;
        return app->done.isClosed();
    });
    EXPECT_FALSE(ticker.next());
    EXPECT_EQ(waits, 2);
}

TEST(Rates, IntervalAndPercentText) {
    EXPECT_EQ(rateInterval(4s), 4.0);
    EXPECT_EQ(rateInterval(300ms), 4.0);
    // Half a second is used as it is, while 300 ms counts as 4 s. The replacement is for very
    // short intervals, not for anything under the normal period.
    EXPECT_EQ(rateInterval(500ms), 0.5);
    EXPECT_EQ(rateInterval(8123456789ns), 8.123456789);
    EXPECT_EQ(percentText("CPU: %", 93.44), "CPU: %93.4");
    EXPECT_EQ(percentText("CPU: %", 93.45), "CPU: %93.5");  // 93.45 is just above in binary
    EXPECT_EQ(percentText("CPU: %", 0.05), "CPU: %0.1");
    EXPECT_EQ(percentText("RAM: %", 91), "RAM: %91.0");
    EXPECT_EQ(percentText("CPU: %", 100), "CPU: %100.0");
    // Large values are written out in full, without an exponent.
    EXPECT_EQ(percentText("CPU: %", 1e20), "CPU: %100000000000000000000.0");
}

uint64_t usageOn(const App& app, const char* date, const char* adapter, bool received = true) {
    // The date is the local day as the monitor stores it. With received set to false the sent
    // bytes are returned.
    const AdapterUsage u = dayTotals(app.usage, date, adapter);
    return received ? u.Received : u.Sent;
}

TEST(MonitorUsage, PassesAddTheBytesOfTheSameSourceAndAResetAddsNothing) {
    TempApp app;
    MonitorRun run(*app);
    run.readings = {good({counters("Ethernet", 1000, 100)}),
                    good({counters("Ethernet", 6000, 300)}),
                    good({counters("Ethernet", 500, 50)}),  // counter reset: the new base
                    failed("PowerShell yanıt vermedi"),
                    good({counters("Ethernet", 900, 80), counters("Wi-Fi", 10, 10)}),
                    good({counters("Ethernet", 1900, 80), counters("Wi-Fi", 20, 30)})};
    run.run(6);
    // 5000 + 0 + 400 (over the failed pass) + 1000; Wi-Fi from its second reading.
    EXPECT_EQ(usageOn(*app, "2025-03-05", "Ethernet"), 6400u);
    // Sent bytes: 300 − 100 is 200, the reset adds nothing, 80 − 50 across the failed pass is 30,
    // and the last pass adds none.
    EXPECT_EQ(usageOn(*app, "2025-03-05", "Ethernet", false), 200u + 30u);
    EXPECT_EQ(usageOn(*app, "2025-03-05", "Wi-Fi"), 10u);
    EXPECT_EQ(usageOn(*app, "2025-03-05", "Wi-Fi", false), 20u);
}

TEST(MonitorUsage, APassAcrossLocalMidnightSplitsItsBytes) {
    TempApp app;
    MonitorRun run(*app);
    // 23:59:58 local, then a pass 4 s later.
    run.sim.wallBase = ZonedTime::fromCivil(CivilTime{2025, 3, 5, 23, 59, 58, 0}, 3 * 3600);
    // Midnight falls 2 s into the 4 s between the readings, so half goes to each day: 4000 of the
    // 8000 received and 2 of the 4 sent.
    run.readings = {good({counters("Ethernet", 0, 0)}), good({counters("Ethernet", 8000, 4)})};
    run.run(2);
    EXPECT_EQ(usageOn(*app, "2025-03-05", "Ethernet"), 4000u);
    EXPECT_EQ(usageOn(*app, "2025-03-06", "Ethernet"), 4000u);
    EXPECT_EQ(usageOn(*app, "2025-03-06", "Ethernet", false), 2u);
}

TEST(MonitorUsage, SavedAtTheFirstDataThenEvery60SecondsAndAtTheDayChange) {
    TempApp app;
    MonitorRun run(*app);
    run.sim.wallBase = ZonedTime::fromCivil(CivilTime{2025, 3, 5, 23, 58, 0, 0}, 3 * 3600);
    // Each pass after the first brings 1000 new bytes, so there is something to save throughout
    // and the pass list shows the timing alone.
    for (uint64_t i = 0; i < 40; ++i) run.readings.push_back(good({counters("Ethernet", 1000 * i, 0)}));
    run.run(40);
    // Pass 1 has the first bytes; 60 s later is pass 16; midnight falls
    // after pass 30 (120 s from 23:58:00); then pass 31 + 15.
    EXPECT_EQ(run.usageSaves, (std::vector<uint64_t>{1, 16, 30}));
}

TEST(MonitorUsage, AFailingSaveIsTriedAgainLaterAndLaterNotEveryPass) {
    // The wait doubles with each failure in a row: 60, 120, 240, 480. The fifth would be 960 and
    // is cut to 900. 1000 failures must give the same limit, so the doubling may not overflow.
    EXPECT_EQ(usageSaveRetryAfter(1), 60s);
    EXPECT_EQ(usageSaveRetryAfter(2), 120s);
    EXPECT_EQ(usageSaveRetryAfter(4), 480s);
    EXPECT_EQ(usageSaveRetryAfter(5), 900s);
    EXPECT_EQ(usageSaveRetryAfter(1000), 900s);

    // Passes to wait are seconds divided by 4: 15 after the first failure, then 30, 60, 120 and
    // 225. From pass 1 this gives 16, 46, 106, 226, 451 and 676; the next attempt would be 901. A
    // success resets the wait to 15 passes.
    const struct {
        const char* name;
        uint64_t failUntil;  // saves before this pass fail
        uint64_t passes;
        std::vector<uint64_t> saves;
    } cases[] = {
        // An hour (900 passes) of a full disk: 7 attempts instead of 900.
        {"never succeeds", 900, 900, {1, 16, 46, 106, 226, 451, 676}},
        // Room again at pass 100: the attempt at 106 succeeds, then every 60 s.
        {"succeeds later", 100, 180, {1, 16, 46, 106, 121, 136, 151, 166}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempApp app;
        MonitorRun run(*app);
        run.saveFails = [&c](uint64_t pass) { return pass < c.failUntil; };
        for (uint64_t i = 0; i < c.passes; ++i) run.readings.push_back(good({counters("Ethernet", 1000 * i, 0)}));
        run.run(c.passes);
        EXPECT_EQ(run.usageSaves, c.saves);
    }
}

TEST(MonitorUsage, AShorterSaveIntervalSavesThatOftenAndBacksOffFromIt) {
    // The same doubling from a shorter start: 5 s × 128 is 640 after eight failures, and the ninth
    // would give 1280 but stops at the unchanged limit of 900.
    EXPECT_EQ(usageSaveRetryAfter(1, 5s), 5s);
    EXPECT_EQ(usageSaveRetryAfter(2, 5s), 10s);
    EXPECT_EQ(usageSaveRetryAfter(8, 5s), 640s);
    EXPECT_EQ(usageSaveRetryAfter(9, 5s), 900s);

    const struct {
        const char* name;
        std::chrono::seconds period;
        bool fails;
        uint64_t passes;
        std::vector<uint64_t> saves;
    } cases[] = {
        // Passes 1 s apart: pass 5 is 4 s after the save at pass 1.
        {"every 5 s", 5s, false, 20, {1, 6, 11, 16}},
        {"failing: 5, 10, 20 and 40 s later", 5s, true, 80, {1, 6, 16, 36, 76}},
        {"the default", kUsageSavePeriod, false, 70, {1, 61}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempApp app;
        MonitorRun run(*app);
        // One second per pass, so the pass numbers in the cases can be read directly as seconds.
        run.gap = [](uint64_t) { return 1s; };
        run.usageSavePeriod = c.period;
        run.saveFails = [&c](uint64_t) { return c.fails; };
        for (uint64_t i = 0; i < c.passes; ++i) run.readings.push_back(good({counters("Ethernet", 1000 * i, 0)}));
        run.run(c.passes);
        EXPECT_EQ(run.usageSaves, c.saves);
    }
}

TEST(MonitorUsage, AClockSetNinetyDaysForwardPutsThePassOnTheNewDayOnly) {
    TempApp app;
    MonitorRun run(*app);
    run.sim.wallBase = ZonedTime::fromCivil(CivilTime{2025, 3, 5, 12, 0, 0, 0}, 3 * 3600);
    run.readings = {good({counters("Ethernet", 0, 0)}), good({counters("Ethernet", 1000, 0)}),
                    good({counters("Ethernet", 900001000, 0)}), good({counters("Ethernet", 900002000, 0)})};
    // The jump happens between pass 1 and pass 2 and moves the wall clock only; the steady clock
    // still advances 4 s. The int64_t matters, because the product in nanoseconds does not fit in
    // an int.
    run.gap = [&run](uint64_t pass) {
        if (pass == 1)  // the user sets the clock right: 90 days on
            run.sim.wallBase = ZonedTime::fromUnixNanos(
                run.sim.wallBase.unixNanos() + int64_t{90} * 86400 * 1000000000, 3 * 3600);
        return std::chrono::nanoseconds(4s);
    };
    run.run(4);
    // Just two days exist. Spreading the 900000000 bytes over the wall time between the readings
    // would have created entries for the days skipped by the jump.
    ASSERT_EQ(app->usage.Days.size(), 2u);
    EXPECT_EQ(usageOn(*app, "2025-03-05", "Ethernet"), 1000u);
    EXPECT_EQ(usageOn(*app, "2025-06-03", "Ethernet"), 900000000u + 1000u);
}

TEST(MonitorUsage, NothingMovedMeansNothingToSave) {
    TempApp app;
    MonitorRun run(*app);
    for (int i = 0; i < 20; ++i) run.readings.push_back(good({counters("Ethernet", 5, 5)}));
    // 20 passes last 76 s, longer than the save period, so passing time alone must not cause a
    // save. Equal counters must not create an empty day either.
    run.run(20);
    EXPECT_TRUE(run.usageSaves.empty());
    EXPECT_TRUE(app->usage.Days.empty());
}

TEST(MonitorUsage, FiguresAfterEveryPassWithRatesOnly) {
    TempApp app;
    MonitorRun run(*app);
    run.readings = {good({counters("Ethernet", 0, 0), counters("Wi-Fi", 0, 0)}),
                    good({counters("Ethernet", 5000000, 500000), counters("Wi-Fi", 1000000, 0)}),
                    failed("PowerShell yanıt vermedi")};
    run.run(3);
    ASSERT_EQ(run.figures.size(), 1u);  // none before the first rates, none on a failure
    EXPECT_DOUBLE_EQ(run.figures[0].downMbps, 10.0 + 2.0);
    EXPECT_DOUBLE_EQ(run.figures[0].upMbps, 1.0);
    // Received and sent of both adapters added up: 5000000 + 500000 + 1000000.
    EXPECT_EQ(run.figures[0].todayBytes, 6500000u);
}

// A data quota of 1 MiB with 800 KiB of it used today, the first day of
// its cycle (no estimate yet), and 40 KiB received every pass.
constexpr uint64_t kKiB = 1024;

void setSmallQuota(App& app) {
    // 1/1024 can be held exactly in binary, so the quota is exactly 1024 KiB and the percentages
    // below do not depend on rounding.
    app.cfg.DataLimitGB = 1.0 / 1024;  // 1 MiB
    app.cfg.DataLimitStartDay = 5;     // the simulated day, 5 March
    // About 77 % of the quota, below the first warning. The first 40 KiB added bring it to 830
    // KiB, just over the 80 % mark at 819.2.
    addToDay(app.usage, "2025-03-05", {"Ethernet", 790 * kKiB, 0});
}

void quotaReadings(MonitorRun& run, uint64_t passes) {
    // The reading of pass 0 is the base and adds no bytes, so usage after pass n is 790 + 40 × n
    // KiB.
    for (uint64_t i = 0; i < passes; ++i) run.readings.push_back(good({counters("Ethernet", 40 * kKiB * i, 0)}));
}

std::vector<std::string> titlesOf(const std::vector<Balloon>& balloons) {
    std::vector<std::string> out;
    // Gives "title @pass", so one comparison checks the texts, their order and their timing.
    for (const Balloon& b : balloons) out.push_back(b.title + " @" + std::to_string(b.pass));
    return out;
}

TEST(MonitorQuota, EachWarningOnceSavedAtOnceAndNotGivenAgainAfterARestart) {
    TempApp app;
    setSmallQuota(*app);
    MonitorRun run(*app);
    // Needed for the restart below, which reads what these saves left in the folder.
    run.writesFiles = true;
    quotaReadings(run, 12);
    run.run(12);
    // 830 KiB (81 %) at pass 1, before the alerts' first passes are over;
    // 1030 KiB at pass 6.
    EXPECT_EQ(titlesOf(run.balloons), (std::vector<std::string>{"Veri kotası uyarısı @1", "Veri kotası doldu @6"}));
    // 830 KiB is 0.81 of a MiB and shown as 0.8. The 31 days run from 5 March to the next start of
    // the cycle on 5 April.
    EXPECT_EQ(run.balloons[0].text, "Kotanın %80'i kullanıldı: 0.8 MB / 1.0 MB, 31 gün kaldı");
    // Saved in the pass of each balloon, before the usual 60 s.
    EXPECT_EQ(run.usageSaves, (std::vector<uint64_t>{1, 6}));

    // A restart: the warnings come back from traffic-usage.json.
    const std::unique_ptr<App> again = newAppAt(app.folder());
    // The quota was set in memory only, so it is copied to the new App by hand. Without it the run
    // would stay silent for the wrong reason.
    again->cfg = app->cfg;
    EXPECT_TRUE(again->usage.Quota.Current.Near);
    EXPECT_TRUE(again->usage.Quota.Current.Reached);
    MonitorRun afterRestart(*again);
    quotaReadings(afterRestart, 5);
    afterRestart.run(5);
    // The last save was at pass 6 with 1030 KiB, so the quota is still exceeded and the marks Near
    // and Reached alone keep the balloons away. The front() is evaluated only when the check
    // fails, when the list is not empty.
    EXPECT_TRUE(afterRestart.balloons.empty()) << titlesOf(afterRestart.balloons).front();
}

TEST(MonitorQuota, NeitherHoldsTheAlertsBackNorIsHeldBackByThem) {
    TempApp app;
    setSmallQuota(*app);
    MonitorRun run(*app);
    run.defaultSample = {95, 10, 16, 8};
    quotaReadings(run, 8);
    run.run(8);
    // The quota warning at pass 1 does not start the alerts' quiet time, or the CPU alert at pass
    // 2 would be missing. That alert's own quiet time, in turn, does not stop the quota balloon at
    // pass 6.
    EXPECT_EQ(titlesOf(run.balloons),
              (std::vector<std::string>{"Veri kotası uyarısı @1", "Yüksek CPU kullanımı @2", "Veri kotası doldu @6"}));
}

TEST(MonitorQuota, NoneWithNotifyOffAndNoneLostWhileTheTrayIsNotUp) {
    TempApp app;
    setSmallQuota(*app);
    app->cfg.Notify = false;
    MonitorRun run(*app);
    quotaReadings(run, 8);
    run.run(8);
    EXPECT_TRUE(run.balloons.empty());
    EXPECT_FALSE(app->usage.Quota.Current.Near) << "a warning not shown is not marked as given";

    TempApp waiting;
    setSmallQuota(*waiting);
    MonitorRun early(*waiting);
    // The mark is passed at pass 1, but the tray can show nothing before pass 3. The warning must
    // wait for it and then come once.
    early.trayShown = [](uint64_t pass) { return pass >= 3; };
    quotaReadings(early, 5);
    early.run(5);
    EXPECT_EQ(titlesOf(early.balloons), (std::vector<std::string>{"Veri kotası uyarısı @3"}));
}

TEST(MonitorQuota, TheTipHasTheQuotaOnlyWhenOneIsSet) {
    TempApp app;
    setSmallQuota(*app);
    MonitorRun run(*app);
    quotaReadings(run, 2);
    run.run(2);
    // Two passes give one set of figures, because the first pass has no rates. It already includes
    // the bytes of pass 1.
    ASSERT_EQ(run.figures.size(), 1u);
    ASSERT_TRUE(run.figures[0].quotaPercent.has_value());
    EXPECT_EQ(*run.figures[0].quotaPercent, 81u);  // 830 of 1024 MiB

    TempApp none;
    MonitorRun plain(*none);
    quotaReadings(plain, 2);
    plain.run(2);
    ASSERT_EQ(plain.figures.size(), 1u);
    EXPECT_FALSE(plain.figures[0].quotaPercent.has_value());
}

}  // namespace
}  // namespace vuko
