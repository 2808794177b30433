// The live monitor loop: every 4 seconds CPU, memory and adapter counters
// become one published Live record, with tray alerts and scheduled audits.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "collect/adapters.hpp"
#include "collect/rates.hpp"
#include "collect/sampler.hpp"
#include "core/app.hpp"
#include "core/result.hpp"
#include "core/timing_settings.hpp"

namespace vuko {

constexpr auto kMonitorPeriod = std::chrono::seconds(4);
constexpr auto kAdapterReadLimit = std::chrono::seconds(8);
// After this many failed adapter readings in a row the record says why.
constexpr int kReadingFailuresShown = 2;
// Strictly more than this between two alert balloons.
constexpr auto kAlertQuietTime = std::chrono::seconds(600);

// The time of a pass: wall time for the record and the schedule, the
// monotonic reading for every difference between passes.
struct PassTime {
    ZonedTime wall;
    std::chrono::steady_clock::time_point mono;
};

using TrayNotifier = std::function<void(std::string_view title, std::string_view text)>;

// What the tray tip shows after each pass with rates.
struct LiveFigures {
    double downMbps = 0;  // all adapters
    double upMbps = 0;
    uint64_t todayBytes = 0;  // received and sent today, all adapters
    std::optional<uint64_t> quotaPercent;  // of the data quota used, whole; none without a quota
    // " · Ping 23 ms" or " · İnternet yok" from the connection-quality
    // watch, added by the program's entry; empty without one.
    std::string qualityTip;
};
using FiguresNotifier = std::function<void(const LiveFigures&)>;

// Data usage is saved at most this often unless saveIntervalSeconds says
// otherwise, and when the day changes.
constexpr auto kUsageSavePeriod = kSaveIntervalRange.byDefault;
// A save that keeps failing (a full disk) is tried again after the period,
// then after twice as long each time, at most this long; the totals wait in
// memory meanwhile.
constexpr auto kUsageSaveRetryLimit = std::chrono::minutes(15);
// How long after the last of `failures` failed saves in a row the next
// one is tried, when saves are due every `period`.
std::chrono::seconds usageSaveRetryAfter(int failures, std::chrono::seconds period = kUsageSavePeriod);

// Everything the loop touches outside App, so it can run in simulated time.
struct MonitorDeps {
    std::function<PassTime()> now;
    std::function<PerformanceSample()> sample;
    // One adapter reading (the script under its own time limit, or the
    // in-process counters).
    std::function<Result<AdapterReading>()> readAdapters;
    TrayNotifier notifyTray;
    // Starts an audit; its answer is not needed.
    std::function<void()> startAudit;
    // Waits for the next tick; false when the done signal closed first.
    std::function<bool()> waitTick;
    // Writes the data-usage totals (App::usageSave in the program).
    std::function<Status()> saveUsage;
    // Optional: the live figures after every pass with rates.
    FiguresNotifier showFigures;
    // Optional: after every pass, once its record is published (the window
    // repaints at once when what it shows has changed).
    std::function<void()> passDone;
    // Optional: whether a balloon can be shown now (the tray icon is in
    // place). A data-quota warning is given once per cycle, so it waits for
    // this rather than go unseen.
    std::function<bool()> canNotify;
    // How often the data-usage totals are saved (saveIntervalSeconds).
    std::chrono::seconds usageSavePeriod = kUsageSavePeriod;
};

// The loop's own state from one pass to the next.
class LiveMonitor {
public:
    LiveMonitor(App& app, MonitorDeps deps) : app_(app), deps_(std::move(deps)) {}

    // One pass: sample, rates, publish, alerts, schedule.
    void pass();
    // Passes until the done signal closes, one at once and then one per tick.
    void run();

    uint64_t passIndex() const { return passIndex_; }

private:
    void raiseAlerts(const PerformanceSample& perf, const PassTime& at, const Config& cfg);
    // `now`: the quota's warnings changed, which must outlive a restart.
    void saveUsageWhenDue(const PassTime& at, bool now = false);

    App& app_;
    MonitorDeps deps_;
    PreviousReadings previous_;
    std::optional<std::chrono::steady_clock::time_point> previousAt_;
    ZonedTime previousWall_;  // of the same reading as previousAt_
    CounterSource previousSource_ = CounterSource::Script;
    bool usageUnsaved_ = false;
    std::optional<std::chrono::steady_clock::time_point> usageSavedAt_;
    std::string usageSavedDate_;
    int usageSaveFailures_ = 0;  // in a row
    std::chrono::steady_clock::time_point usageTriedAt_;
    uint64_t passIndex_ = 0;
    int readingFailures_ = 0;  // in a row
    std::optional<std::chrono::steady_clock::time_point> lastAlert_;  // none: long ago
    // When the schedule last started an audit: one that fails (PowerShell
    // blocked) moves no lastScan, and must not be started again every pass.
    ZonedTime scheduledAt_;
};

// Reads the TCP count and publishes it at once: passes leave it out while
// the window is hidden, so it is read before the first frame that shows it
// again. An unreadable count, or no pass yet, changes nothing.
void publishTcpCount(App& app, const std::function<std::optional<int64_t>()>& establishedTcp);

// Whether a scheduled audit is due at passTime.
bool scheduledAuditDue(const Config& cfg, bool scanning, const ZonedTime& lastScan,
                       const ZonedTime& passTime);

void monitor(App& app, MonitorDeps deps);

// The production loop: the real sampler, the adapter counters in-process
// with the adapter script (8-second limit) as AdapterSource decides, a
// 4-second ticker on app.done and scan(App&). Windows only
// (monitor_windows.cpp).
// What the production loop hands outside data collection.
struct MonitorHooks {
    TrayNotifier notifyTray;
    FiguresNotifier showFigures;
    std::function<void()> passDone;
    // Whether the window shows live figures now; while it does not, the
    // readings that only it shows are left out (AdapterSource::setLookedAt).
    std::function<bool()> figuresShown;
    std::function<bool()> canNotify;
};
void monitor(App& app, MonitorHooks hooks);

}  // namespace vuko
