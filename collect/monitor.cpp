#include "collect/monitor.hpp"

#include <algorithm>
#include <climits>
#include <mutex>

#include "collect/failure_reason.hpp"
#include "collect/quota.hpp"
#include "collect/usage.hpp"

namespace vuko {

namespace {

double oneDecimal(double v) { return roundHalfAway(v * 10) / 10; }

}  // namespace

bool scheduledAuditDue(const Config& cfg, bool scanning, const ZonedTime& lastScan,
                       const ZonedTime& passTime) {
    if (cfg.ScheduleMinutes < 5 || scanning) return false;
    if (lastScan.isZero()) return true;
    // A schedule too long to express in seconds is never due.
    if (cfg.ScheduleMinutes > INT64_MAX / 60) return false;
    const int64_t limit = cfg.ScheduleMinutes * 60;
    int64_t seconds = passTime.unixSeconds - lastScan.unixSeconds;
    int64_t nanos = int64_t{passTime.nanos} - lastScan.nanos;
    if (nanos < 0) {
        --seconds;
        nanos += 1000000000;
    }
    return seconds > limit || (seconds == limit && nanos > 0);
}

void LiveMonitor::pass() {
    const PerformanceSample perf = deps_.sample();
    Result<AdapterReading> reading = deps_.readAdapters();
    const PassTime at = deps_.now();

    Live live;
    live.At = at.wall;
    live.CPU = oneDecimal(perf.cpu);
    live.RAM = perf.memLoad;
    live.TotalMemGB = oneDecimal(perf.totalGB);
    live.UsedMemGB = oneDecimal(perf.usedGB);

    std::vector<AdapterUsage> moved;
    std::optional<LiveFigures> figures;
    ZonedTime movedSince;
    if (reading.ok()) {
        std::vector<Adapter>& adapters = reading->adapters;
        // A reading from the other source starts a new base: the script's
        // counters and the interface table's need not agree; nor do they
        // count usage across the change.
        if (previousAt_ && previousSource_ == reading->source) {
            const auto steady = std::chrono::duration_cast<std::chrono::nanoseconds>(at.mono - *previousAt_);
            applyRates(adapters, previous_, rateInterval(steady));
            moved = bytesMoved(adapters, previous_);
            movedSince = usageStart(previousWall_, at.wall, steady);
            figures.emplace();
            for (const Adapter& a : adapters) {
                figures->downMbps += a.DownMbps;
                figures->upMbps += a.UpMbps;
            }
        }
        readingFailures_ = 0;
        previous_ = rememberReadings(adapters);
        previousAt_ = at.mono;
        previousWall_ = at.wall;
        previousSource_ = reading->source;
        live.Adapters = std::move(adapters);
        live.TCPCount = reading->tcpCount;
    } else {
        // The previous good reading stays the base, so the next good pass
        // measures over the whole time since then.
        live.NetError = reading.error().text;
        readingFailures_ = std::min(readingFailures_ + 1, kReadingFailuresShown);
        if (readingFailures_ == kReadingFailuresShown) live.NetFailure = failureReason(reading.error());
    }

    Config cfg;
    ZonedTime lastScan;
    bool scanning = false;
    std::optional<QuotaBalloon> quotaWarning;
    // Not asked under the lock: it reaches the tray.
    const bool balloonsShown = !deps_.canNotify || deps_.canNotify();
    {
        std::unique_lock lock(app_.mu);
        // A failed reading republishes the adapters of the record it replaces.
        if (!reading.ok()) live.Adapters = std::move(app_.live.Adapters);
        // A count kept from before a time hidden is not newer than one read
        // for the frame meanwhile (publishTcpCount).
        if (reading.ok() && !reading->tcpCountRead) live.TCPCount = app_.live.TCPCount;
        app_.live = std::move(live);
        if (!moved.empty()) {
            addUsage(app_.usage, moved, movedSince, at.wall);
            addMoved(app_.movedSinceStart, moved);
            usageUnsaved_ = true;
        }
        if (figures) {
            const AdapterUsage today = dayTotals(app_.usage, usageDate(at.wall), "");
            figures->todayBytes = addBytes(today.Received, today.Sent);
        }
        cfg = app_.cfg;
        lastScan = app_.lastScan;
        scanning = app_.scanning;
        const bool balloonsDue = cfg.Notify && balloonsShown;
        const QuotaSettings quota = quotaSettings(cfg);
        if (const std::optional<QuotaStatus> status =
                figures || balloonsDue ? quotaStatus(app_.usage, quota, at.wall) : std::nullopt) {
            if (figures) figures->quotaPercent = status->percent();
            // Neither the alerts' quiet time nor their first passes hold
            // these back: each is given once per cycle.
            if (balloonsDue) quotaWarning = quotaBalloon(*status, quota, app_.usage.Quota);
        }
    }
    app_.liveChanged();
    if (deps_.passDone) deps_.passDone();

    if (figures && deps_.showFigures) deps_.showFigures(*figures);
    if (quotaWarning) {
        // Remembered on disk before it is shown, so a restart does not give
        // it again.
        usageUnsaved_ = true;
        saveUsageWhenDue(at, true);
        deps_.notifyTray(quotaWarning->title, quotaWarning->text);
    } else {
        saveUsageWhenDue(at);
    }
    raiseAlerts(perf, at, cfg);
    const ZonedTime since = lastScan.before(scheduledAt_) ? scheduledAt_ : lastScan;
    if (scheduledAuditDue(cfg, scanning, since, at.wall)) {
        scheduledAt_ = at.wall;
        deps_.startAudit();
    }
}

void publishTcpCount(App& app, const std::function<std::optional<int64_t>()>& establishedTcp) {
    if (!establishedTcp) return;
    {
        // Before the first pass the frame waits for it anyway, and the
        // first frame of a start is not held up for a table.
        std::shared_lock lock(app.mu);
        if (app.live.At.isZero()) return;
    }
    const std::optional<int64_t> count = establishedTcp();
    if (!count) return;
    {
        std::unique_lock lock(app.mu);
        app.live.TCPCount = count;
    }
    app.liveChanged();
}

std::chrono::seconds usageSaveRetryAfter(int failures, std::chrono::seconds period) {
    std::chrono::seconds wait = period;
    for (int i = 1; i < failures && wait < kUsageSaveRetryLimit; ++i) wait *= 2;
    return std::min<std::chrono::seconds>(wait, kUsageSaveRetryLimit);
}

void LiveMonitor::saveUsageWhenDue(const PassTime& at, bool now) {
    if (!usageUnsaved_ || !deps_.saveUsage) return;
    const std::string today = usageDate(at.wall);
    const std::chrono::seconds period = deps_.usageSavePeriod;
    const bool due = now || (usageSaveFailures_ > 0
                                 ? at.mono - usageTriedAt_ >= usageSaveRetryAfter(usageSaveFailures_, period)
                                 : !usageSavedAt_ || at.mono - *usageSavedAt_ >= period ||
                                       today != usageSavedDate_);
    if (!due) return;
    usageTriedAt_ = at.mono;
    if (!deps_.saveUsage()) {
        ++usageSaveFailures_;
        return;
    }
    usageSaveFailures_ = 0;
    usageUnsaved_ = false;
    usageSavedAt_ = at.mono;
    usageSavedDate_ = today;
}

void LiveMonitor::raiseAlerts(const PerformanceSample& perf, const PassTime& at, const Config& cfg) {
    if (!cfg.Notify || passIndex_ < 2) return;
    const bool quiet = !lastAlert_ || deps_.now().mono - *lastAlert_ > kAlertQuietTime;
    if (!quiet) return;
    if (cfg.CPULimit > 0 && perf.cpu >= static_cast<double>(cfg.CPULimit)) {
        deps_.notifyTray("Yüksek CPU kullanımı", percentText("CPU: %", perf.cpu));
        lastAlert_ = at.mono;
    }
    if (cfg.RAMLimit > 0 && perf.memLoad >= static_cast<double>(cfg.RAMLimit)) {
        deps_.notifyTray("Yüksek RAM kullanımı", percentText("RAM: %", perf.memLoad));
        lastAlert_ = at.mono;
    }
}

void LiveMonitor::run() {
    for (;;) {
        if (app_.done.isClosed()) return;
        pass();
        if (!deps_.waitTick()) return;
        ++passIndex_;
    }
}

void monitor(App& app, MonitorDeps deps) { LiveMonitor(app, std::move(deps)).run(); }

}  // namespace vuko
