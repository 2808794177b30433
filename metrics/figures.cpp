/*
 * Collects the figures for the endpoint from the program's state and converts them to base units:
 * bytes, bits per second, seconds and ratios. metricsFigures reads the App under one shared lock,
 * with addAdapters and lastAudit working inside it, so the figures belong together. It leaves the
 * quality member empty; qualityMetrics makes that part from a separate view.
 */
#include "metrics/figures.hpp"

#include <charconv>
#include <cmath>
#include <mutex>

#include "collect/quota.hpp"
#include "core/files.hpp"
#include "core/quota_settings.hpp"
#include "core/text.hpp"
#include "core/usage.hpp"
#include "reports/compare.hpp"

namespace vuko {

namespace {

#define VUKO_TEXT(x) #x
// Two steps are needed: the arguments are expanded here before VUKO_TEXT turns them into text.
// With 1, 2 and 3 the result is "1.2.3"; a direct # would give the macro names instead.
#define VUKO_VERSION_TEXT(a, b, c) VUKO_TEXT(a) "." VUKO_TEXT(b) "." VUKO_TEXT(c)
constexpr std::string_view kVersion = VUKO_VERSION_TEXT(VUKO_VERSION_MAJOR, VUKO_VERSION_MINOR, VUKO_VERSION_PATCH);

// Zero, negative and NaN inputs all give 0, which also keeps a negative number out of the unsigned
// conversion.
uint64_t gbBytes(double gb) { return gb > 0 ? static_cast<uint64_t>(std::llround(gb * kBytesPerGB)) : 0; }

void addAdapters(MetricsFigures& f, const App& app) {
    for (const Adapter& a : app.live.Adapters) {
        AdapterMetrics m;
        m.name = a.Name;
        m.speedBitsPerSecond = linkSpeedBits(a.LinkSpeed);
        m.up = a.Status == "Up";
        f.adapters.push_back(std::move(m));
    }
    // An adapter that moved bytes and is gone from the list keeps its
    // counters: they never go back.
    for (const AdapterUsage& moved : app.movedSinceStart) {
        // Matched by name. The pointer is looked up anew for each entry because emplace_back can
        // move the vector's elements.
        AdapterMetrics* m = nullptr;
        for (AdapterMetrics& a : f.adapters)
            if (a.name == moved.Name) m = &a;
        if (!m) {
            m = &f.adapters.emplace_back();
            m->name = moved.Name;
        }
        m->receivedBytes = moved.Received;
        m->sentBytes = moved.Sent;
    }
}

std::optional<AuditMetrics> lastAudit(const App& app) {
    AuditMetrics audit;
    // A recorded failure comes before the latest good audit; success then keeps its default,
    // false.
    if (app.auditFailure) {
        audit.unixSeconds = app.auditFailure->at.unixSeconds;
    } else if (!app.latest.At.isZero()) {
        audit.unixSeconds = app.latest.At.unixSeconds;
        audit.success = true;
    } else {
        return std::nullopt;
    }
    // Two audits are needed for a comparison. The older goes in first, so that added and removed
    // are not swapped, and each matching row counts as one.
    if (app.history.size() >= 2) {
        uint64_t added = 0, removed = 0;
        for (const KV& row : compare(app.history[app.history.size() - 2], app.history.back())) {
            added += row.Key == kAddedSoftwareKey;
            removed += row.Key == kRemovedSoftwareKey;
        }
        audit.programsAdded = added;
        audit.programsRemoved = removed;
    }
    return audit;
}

}  // namespace

std::optional<double> linkSpeedBits(std::string_view text) {
    text = trimSpace(text);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Written as a negation so that NaN is refused along with negative numbers.
    if (ec != std::errc() || !(value >= 0)) return std::nullopt;
    std::string_view unit = trimSpace(text.substr(size_t(end - text.data())));
    struct Unit {
        std::string_view name;
        double size;
    };
    // Units must match exactly, including case: "866.7 Mbps" gives 866700000, while "866.7 mbps"
    // or a bare number gives none.
    for (const Unit& u : {Unit{"bps", 1}, Unit{"Kbps", 1e3}, Unit{"Mbps", 1e6}, Unit{"Gbps", 1e9}, Unit{"Tbps", 1e12}})
        if (unit == u.name) return value * u.size;
    return std::nullopt;
}

MetricsFigures metricsFigures(const App& app, const ZonedTime& now) {
    MetricsFigures f;
    f.version = std::string(kVersion);
    const std::string today = usageDate(now);
    // Held for every read of app below; the two helpers take no lock of their own and rely on this
    // one.
    std::shared_lock lock(app.mu);
    const Live& live = app.live;
    // Before the first pass the live figures are only defaults, so they stay absent instead of
    // being shown as 0.
    if (!live.At.isZero()) {
        f.cpuRatio = live.CPU / 100.0;
        f.memoryUsedBytes = gbBytes(live.UsedMemGB);
        f.memoryTotalBytes = gbBytes(live.TotalMemGB);
    }
    addAdapters(f, app);
    f.tcpEstablished = live.TCPCount;
    const AdapterUsage day = dayTotals(app.usage, today, "");
    f.usageTodayBytes = addBytes(day.Received, day.Sent);
    // The first eight characters of the date are year and month with their dashes, so "2024-05-17"
    // gives a range from "2024-05-01" to today.
    const AdapterUsage month = rangeTotals(app.usage, today.substr(0, 8) + "01", today, "");
    f.usageMonthBytes = addBytes(month.Received, month.Sent);
    if (const std::optional<QuotaStatus> quota = quotaStatus(app.usage, quotaSettings(app.cfg), now)) {
        f.quotaLimitBytes = quota->limit;
        f.quotaUsedBytes = quota->used;
    }
    f.lastAudit = lastAudit(app);
    f.computer = app.latest.Computer;
    // Nothing below reads app, so the lock is not held during the environment lookup.
    lock.unlock();
    if (f.computer.empty()) f.computer = environmentVariable("COMPUTERNAME");
    return f;
}

std::optional<QualityMetrics> qualityMetrics(const quality::QualityView& view) {
    if (view.state == quality::QualityState::off) return std::nullopt;
    QualityMetrics q;
    for (const quality::Target t : {quality::Target::gateway, quality::Target::internet}) {
        const quality::TargetFigures& figures = view.targets[quality::targetIndex(t)];
        ProbeMetrics probe;
        probe.target = t == quality::Target::gateway ? "gateway" : "internet";
        probe.sent = figures.sentSinceStart;
        probe.lost = figures.lostSinceStart;
        // Milliseconds become seconds: 25 gives 0.025. Without an average the field stays empty.
        if (figures.lastMinute.avgMs) probe.rttSeconds = *figures.lastMinute.avgMs / 1000.0;
        q.probes.push_back(std::move(probe));
    }
    q.outageActive = view.outageActive;
    q.outagesTotal = view.outagesSinceStart;
    return q;
}

}  // namespace vuko
