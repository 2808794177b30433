// The endpoint's figures from an App as the monitor and the audits leave it.
#include <gtest/gtest.h>

#include "collect/quota.hpp"
#include "metrics/figures.hpp"

namespace vuko {
namespace {

// Builds App states by hand and checks the MetricsFigures that metricsFigures() draws from the
// live reading, the traffic moved since the start, the usage days and the audit history. Fixture
// holds the common state, put together with at(), adapter() and audit(); a test changes its own
// copy before asking for figures, and find() picks an adapter out of the result. Link speeds and
// connection quality are tested through linkSpeedBits() and qualityMetrics() directly. The offset
// is a fixed three hours in seconds, so the results do not hang on the machine's time zone.
constexpr int32_t kIstanbul = 3 * 3600;

// Noon unless an hour is given, which keeps the moment on the same date in UTC: 12:00 here is
// 09:00 there.
ZonedTime at(int64_t y, int m, int d, int hh = 12) {
    return ZonedTime::fromCivil(CivilTime{y, m, d, hh, 0, 0, 0}, kIstanbul);
}

// Sets no byte counters: the tests expect an adapter's totals from movedSinceStart instead.
Adapter adapter(std::string name, std::string status, std::string speed) {
    Adapter a;
    a.Name = std::move(name);
    a.Status = std::move(status);
    a.LinkSpeed = std::move(speed);
    return a;
}

Snapshot audit(ZonedTime when, std::vector<Software> programs) {
    Snapshot s;
    s.At = when;
    s.Computer = "OFIS-7";
    s.Software = std::move(programs);
    return s;
}

// The pointer leads into f.adapters, so f must outlive it and stay unchanged; null when no adapter
// has that name.
const AdapterMetrics* find(const MetricsFigures& f, const std::string& name) {
    for (const AdapterMetrics& a : f.adapters)
        if (a.name == name) return &a;
    return nullptr;
}

struct Fixture {
    App app{"unused"};
    ZonedTime now = at(2026, 12, 14, 15);

    Fixture() {
        app.live.At = now;
        // A percentage, which the figures turn into a ratio: 12.5 becomes 0.125. The memory sizes
        // below count in units of 2^30 bytes.
        app.live.CPU = 12.5;
        app.live.UsedMemGB = 6.0;
        app.live.TotalMemGB = 16.0;
        app.live.TCPCount = 42;
        app.live.Adapters = {adapter("Ethernet", "Up", "1 Gbps"), adapter("Wi-Fi", "Disconnected", "866.7 Mbps"),
                             adapter("vEthernet", "Up", "")};
        // Three situations in one list: Ethernet is both listed and counted, Wi-Fi is listed
        // without traffic, and the USB modem has traffic but is no longer listed.
        app.movedSinceStart = {{"Ethernet", 1000, 200}, {"USB modem", 50, 60}};
        // The day before the month begins, with 2,000,000 bytes, so that counting it by mistake
        // would swamp the small December sums.
        addToDay(app.usage, "2026-11-30", {"Ethernet", 1'000'000, 1'000'000});
        addToDay(app.usage, "2026-12-01", {"Ethernet", 100, 10});
        addToDay(app.usage, "2026-12-13", {"Wi-Fi", 7, 3});
        // Today's two entries add up to 4000 + 1000 + 500 + 500 = 6000 bytes over both adapters
        // and directions.
        addToDay(app.usage, "2026-12-14", {"Ethernet", 4000, 1000});
        addToDay(app.usage, "2026-12-14", {"Wi-Fi", 500, 500});
        // Oldest first: the last entry is taken as the latest audit and compared with the one
        // before it.
        app.history = {audit(at(2026, 12, 1), {{"7-Zip", "23.01"}, {"Firefox", "120"}, {"VLC", "3.0"}}),
                       audit(at(2026, 12, 13), {{"7-Zip", "24.08"}, {"Firefox", "120"}, {"Git", "2.47"}})};
        app.latest = app.history.back();
    }
};

TEST(MetricsFigures, FromLiveUsageAndAudits) {
    Fixture fx;
    const MetricsFigures f = metricsFigures(fx.app, fx.now);
    EXPECT_DOUBLE_EQ(f.cpuRatio.value(), 0.125);
    EXPECT_EQ(f.memoryUsedBytes, 6ULL << 30);
    EXPECT_EQ(f.memoryTotalBytes, 16ULL << 30);
    EXPECT_EQ(f.tcpEstablished, 42);
    EXPECT_EQ(f.usageTodayBytes, 6000u);
    // Today, then 1 December (100 + 10) and 13 December (7 + 3), which makes 6120.
    EXPECT_EQ(f.usageMonthBytes, 6000u + 110u + 10u);
    // The fixture sets no data limit, so both quota figures stay absent rather than 0.
    EXPECT_FALSE(f.quotaLimitBytes);
    EXPECT_FALSE(f.quotaUsedBytes);
    ASSERT_TRUE(f.lastAudit);
    EXPECT_EQ(f.lastAudit->unixSeconds, at(2026, 12, 13).unixSeconds);
    EXPECT_TRUE(f.lastAudit->success);
    // 7-Zip changed version (both lists), VLC removed, Git added.
    EXPECT_EQ(f.lastAudit->programsAdded, 2u);
    EXPECT_EQ(f.lastAudit->programsRemoved, 2u);
    EXPECT_EQ(f.computer, "OFIS-7");
    EXPECT_FALSE(f.version.empty());
}

TEST(MetricsFigures, AdaptersListedAndThoseGoneStillCounted) {
    Fixture fx;
    const MetricsFigures f = metricsFigures(fx.app, fx.now);
    // Three listed adapters plus the USB modem, which is known from its traffic alone.
    ASSERT_EQ(f.adapters.size(), 4u);
    const AdapterMetrics* ethernet = find(f, "Ethernet");
    ASSERT_TRUE(ethernet);
    EXPECT_EQ(ethernet->receivedBytes, 1000u);
    EXPECT_EQ(ethernet->sentBytes, 200u);
    EXPECT_EQ(ethernet->speedBitsPerSecond, 1e9);
    EXPECT_TRUE(ethernet->up);
    const AdapterMetrics* wifi = find(f, "Wi-Fi");
    ASSERT_TRUE(wifi);
    // A listed adapter without traffic is reported with 0 bytes, not left out.
    EXPECT_EQ(wifi->receivedBytes, 0u);
    EXPECT_FALSE(wifi->up);
    EXPECT_DOUBLE_EQ(wifi->speedBitsPerSecond.value(), 866.7e6);
    EXPECT_FALSE(find(f, "vEthernet")->speedBitsPerSecond);
    const AdapterMetrics* modem = find(f, "USB modem");
    ASSERT_TRUE(modem);
    EXPECT_EQ(modem->receivedBytes, 50u);
    // With no current status to go by, an adapter that is gone counts as down while its bytes
    // remain.
    EXPECT_FALSE(modem->up);
}

TEST(MetricsFigures, QuotaAsTheCardComputesIt) {
    Fixture fx;
    fx.app.cfg.DataLimitGB = 2;
    // The period starts on 13 December, so the 110 bytes of the 1st fall outside it and 6000 + 10
    // remain.
    fx.app.cfg.DataLimitStartDay = 13;
    const MetricsFigures f = metricsFigures(fx.app, fx.now);
    // The same inputs through quotaStatus() itself, so the endpoint and the card cannot drift
    // apart; the fixed sum below catches an error common to both.
    const std::optional<QuotaStatus> status = quotaStatus(fx.app.usage, quotaSettings(fx.app.cfg), fx.now);
    ASSERT_TRUE(status);
    EXPECT_EQ(f.quotaLimitBytes, 2ULL << 30);
    EXPECT_EQ(f.quotaUsedBytes, status->used);
    EXPECT_EQ(f.quotaUsedBytes, 6000u + 10u);
}

TEST(MetricsFigures, FailedAuditAndNone) {
    Fixture fx;
    // Later than the good audit of the 13th at noon, so the failure and its time are what
    // lastAudit must show.
    fx.app.auditFailure = AuditFailure{at(2026, 12, 14, 9), "PowerShell yanıt vermedi"};
    MetricsFigures f = metricsFigures(fx.app, fx.now);
    ASSERT_TRUE(f.lastAudit);
    EXPECT_FALSE(f.lastAudit->success);
    EXPECT_EQ(f.lastAudit->unixSeconds, at(2026, 12, 14, 9).unixSeconds);

    App empty("unused");
    f = metricsFigures(empty, fx.now);
    EXPECT_FALSE(f.lastAudit);
    EXPECT_FALSE(f.cpuRatio);
    EXPECT_FALSE(f.tcpEstablished);
    EXPECT_TRUE(f.adapters.empty());

    // One audit: nothing to compare it with.
    empty.history = {fx.app.history.front()};
    empty.latest = empty.history.back();
    f = metricsFigures(empty, fx.now);
    ASSERT_TRUE(f.lastAudit);
    // Unset, not 0: a zero would claim that a comparison was made and found nothing new.
    EXPECT_FALSE(f.lastAudit->programsAdded);
}

TEST(MetricsFigures, LinkSpeedTexts) {
    struct Case {
        const char* text;
        std::optional<double> bits;
    };
    // Prefixes are decimal, so 2.5 Gbps is 2.5e9. "0 bps" is a known speed of zero, unlike the
    // empty text, which gives no speed. A byte unit, a negative number and plain words are
    // refused.
    const Case cases[] = {
        {"1 Gbps", 1e9},   {"2.5 Gbps", 2.5e9}, {"100 Mbps", 1e8}, {"10 Kbps", 1e4},
        {"9600 bps", 9600}, {"0 bps", 0},         {"", std::nullopt}, {"hızlı", std::nullopt},
        {"1 GB", std::nullopt}, {"-1 Mbps", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(linkSpeedBits(c.text), c.bits) << c.text;
}

TEST(MetricsFigures, QualityFromTheWatchAndNoneWhileItIsOff) {
    quality::QualityView view;
    EXPECT_FALSE(qualityMetrics(view));  // off
    view.state = quality::QualityState::internetUnreachable;
    // A reference into view, so the assignments below change the view that qualityMetrics() reads
    // later.
    quality::TargetFigures& gateway = view.targets[quality::targetIndex(quality::Target::gateway)];
    gateway.sentSinceStart = 600;
    gateway.lostSinceStart = 2;
    // Milliseconds here, seconds in the figures: 2.5 becomes 0.0025.
    gateway.lastMinute.avgMs = 2.5;
    quality::TargetFigures& internet = view.targets[quality::targetIndex(quality::Target::internet)];
    internet.sentSinceStart = 600;
    internet.lostSinceStart = 45;  // no answer in the last minute: no round trip
    view.outageActive = true;
    view.outagesSinceStart = 2;
    const std::optional<QualityMetrics> q = qualityMetrics(view);
    ASSERT_TRUE(q);
    ASSERT_EQ(q->probes.size(), 2u);
    // The gateway comes first and the internet second; the checks below go by these positions.
    EXPECT_EQ(q->probes[0].target, "gateway");
    EXPECT_EQ(q->probes[0].sent, 600u);
    EXPECT_EQ(q->probes[0].lost, 2u);
    EXPECT_DOUBLE_EQ(*q->probes[0].rttSeconds, 0.0025);
    EXPECT_EQ(q->probes[1].target, "internet");
    EXPECT_EQ(q->probes[1].lost, 45u);
    EXPECT_FALSE(q->probes[1].rttSeconds);
    EXPECT_TRUE(q->outageActive);
    EXPECT_EQ(q->outagesTotal, 2u);
}

}  // namespace
}  // namespace vuko
