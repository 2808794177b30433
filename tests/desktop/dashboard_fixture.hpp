// A filled dashboard: a live sample with three adapters, a full traffic
// history, two audits with differences, a finished network test and a
// connection-quality watch with a day of outages. Used by the native layout
// tests and by the screenshot program.
#pragma once

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "collect/traffic.hpp"
#include "core/app.hpp"
#include "core/records.hpp"
#include "desktop/desktop_state.hpp"

namespace vuko::fixture {

// Seconds east of UTC, 10800, used for every time built here so that results do not depend on the
// machine's time zone.
constexpr int32_t kOffset = 3 * 3600;  // Istanbul

// Takes wall-clock time at kOffset, with the part below a second set to zero.
inline ZonedTime at(int year, int month, int day, int hour, int minute, int second) {
    return ZonedTime::fromCivil(CivilTime{year, month, day, hour, minute, second, 0}, kOffset);
}

inline Adapter adapter(std::string name, std::string status, double down, double up,
                       bool packets, double rxPps, double txPps) {
    Adapter a;
    a.Name = std::move(name);
    a.Status = std::move(status);
    a.DownMbps = down;
    a.UpMbps = up;
    a.HasPackets = packets;
    a.DownPps = rxPps;
    a.UpPps = txPps;
    return a;
}

// The base sample: trafficHistory copies it for each point and filledApp uses it as the current
// state. Its date, 5 March 2025, is also the last day in usageDays and the day of the newer audit,
// so these have to move together.
inline Live liveSample() {
    Live live;
    live.At = at(2025, 3, 5, 14, 7, 9);
    live.CPU = 23.4;
    live.RAM = 45.3;
    live.TotalMemGB = 15.9;
    live.UsedMemGB = 7.2;
    // The status is spelt both "Up" and "up", and the third adapter is disconnected and has no
    // packet figures, so the page meets each of these cases.
    live.Adapters = {
        adapter("Ethernet", "Up", 38.42, 4.17, true, 3421, 1187),
        adapter("Wi-Fi", "up", 12.06, 1.35, true, 980, 402),
        adapter("vEthernet (WSL)", "Disconnected", 0.31, 0.12, false, 0, 0),
    };
    live.TCPCount = 87;
    return live;
}

// n points, oldest first, with a per-adapter split like the timer step makes.
inline std::vector<trafficPoint> trafficHistory(size_t n) {
    std::vector<trafficPoint> history;
    // Points lie 4 seconds apart and end 4 seconds before the live sample. With n = 75 the first
    // is 300 seconds before it and the last, i = 74, is 4 seconds before it.
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i);
        Live live = liveSample();
        live.At = ZonedTime::fromUnixNanos(liveSample().At.unixNanos() - int64_t(n - i) * 4000000000,
                                           kOffset);
        // The two waves add up to at most 24 either way, so the rate stays between 6 and 54 Mbps.
        // The other waves are also smaller than their base values, which keeps every rate above
        // zero.
        live.Adapters[0].DownMbps = 30 + 18 * std::sin(t / 6) + 6 * std::sin(t / 1.7);
        live.Adapters[0].UpMbps = 4 + 2.5 * std::sin(t / 4 + 1);
        live.Adapters[0].DownPps = 3000 + 1200 * std::sin(t / 5);
        live.Adapters[0].UpPps = 1100 + 500 * std::cos(t / 7);
        live.Adapters[1].DownMbps = 11 + 5 * std::cos(t / 9);
        live.Adapters[1].UpMbps = 1.2 + 0.8 * std::sin(t / 3);
        live.Adapters[1].DownPps = 900 + 300 * std::cos(t / 4);
        live.Adapters[1].UpPps = 380 + 120 * std::sin(t / 6);
        // Declared inside the loop, so each call starts from a default time and not from what the
        // call before left in it.
        ZonedTime last;
        appendTrafficSample(history, last, live);
    }
    return history;
}

// Only the time, system name, DNS and software come from the caller; the rest is the same in each
// audit, so a comparison can differ only in those and in the ID. The ID is the time in
// nanoseconds, so two audits need different times to have different IDs.
inline Snapshot audit(ZonedTime when, std::string os, std::string dns,
                      std::vector<Software> software) {
    Snapshot s;
    s.ID = std::to_string(when.unixNanos());
    s.At = when;
    s.Computer = "MASAÜSTÜ-ÇAĞLA";
    s.OS = std::move(os);
    s.OSBuild = "22631";
    s.Uptime = "2 gün 5 saat";
    s.CPU = "Intel(R) Core(TM) i7-1165G7 @ 2.80GHz";
    s.GPU = "Intel(R) Iris(R) Xe Graphics";
    s.TotalRAM = "15.9 GB";
    s.Mainboard = "LENOVO 20XWCTO1WW";
    s.Manufacturer = "LENOVO";
    s.Model = "ThinkPad X1 Carbon Gen 9";
    s.BIOS = "N32ET86W (1.62 )";
    s.Firewall = "Domain: Açık, Private: Açık, Public: Açık";
    s.Antivirus = "Gerçek zamanlı koruma açık, imzalar 05.03.2025";
    s.Gateway = "192.168.1.1";
    s.DNS = std::move(dns);
    s.Software = std::move(software);
    return s;
}

inline Snapshot olderAudit() {
    return audit(at(2025, 3, 4, 9, 12, 44), "Microsoft Windows 10 Pro", "192.168.1.1",
                 {{"7-Zip 23.01 (x64)", "23.01"}, {"Mozilla Firefox (x64 tr)", "122.0"}});
}

// Against olderAudit this changes the system name and DNS, raises Firefox from 122.0 to 123.0 and
// adds Visual Studio Code, while 7-Zip stays equal: one changed, one added and one untouched
// program.
inline Snapshot newerAudit() {
    return audit(at(2025, 3, 5, 14, 6, 51), "Microsoft Windows 11 Pro", "1.1.1.1, 8.8.8.8",
                 {{"7-Zip 23.01 (x64)", "23.01"}, {"Mozilla Firefox (x64 tr)", "123.0"},
                  {"Visual Studio Code", "1.87.0"}});
}

inline const char* kPingOutput =
    "\r\nPinging 127.0.0.1 with 32 bytes of data:\r\n"
    "Reply from 127.0.0.1: bytes=32 time<1ms TTL=128\r\n"
    "Reply from 127.0.0.1: bytes=32 time<1ms TTL=128\r\n"
    "\r\n"
    "Ping statistics for 127.0.0.1:\r\n"
    "    Packets: Sent = 4, Received = 4, Lost = 0 (0% loss),\r\n"
    "Approximate round trip times in milli-seconds:\r\n"
    "    Minimum = 0ms, Maximum = 0ms, Average = 0ms\r\n";

// Sixty days up to the live sample's day, growing older: Ethernet k+1 times
// 100 MiB received and 10 MiB sent k days back, Wi-Fi 50 and 5 MiB every
// day; and one day in each of the two months around the 12-month edge.
inline TrafficUsage usageDays() {
    constexpr uint64_t MiB = 1024 * 1024;
    TrafficUsage u;
    u.Days.push_back({"2024-03-31", {{"Ethernet", 7 * MiB, 7 * MiB}}});
    u.Days.push_back({"2024-04-01", {{"Ethernet", 3 * MiB, 1 * MiB}}});
    // Must be the same day as liveSample, as the data cycle is counted up to it.
    const int64_t today = daysFromCivil(2025, 3, 5);
    // Counting k down appends the days oldest first, after the two 2024 entries. k = 59 gives
    // 2025-01-05 with 6000 MiB received on Ethernet, and k = 0 gives 2025-03-05 with 100 MiB.
    for (int64_t k = 59; k >= 0; --k) {
        int64_t y = 0;
        int m = 0, d = 0;
        civilFromDays(today - k, y, m, d);
        // "2025-03-05" takes 10 characters and a terminator. The zero padding keeps dates the same
        // length, so text order is date order.
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", int(y), m, d);
        u.Days.push_back({date,
                          {{"Ethernet", uint64_t(k + 1) * 100 * MiB, uint64_t(k + 1) * 10 * MiB},
                           {"Wi-Fi", 50 * MiB, 5 * MiB}}});
    }
    return u;
}

// The audits are stored oldest first; latest is taken from the back of that list and lastScan from
// latest, so the three agree only if they are set in this order.
inline std::unique_ptr<App> filledApp(std::string base) {
    auto app = std::make_unique<App>(std::move(base));
    app->live = liveSample();
    app->history = {olderAudit(), newerAudit()};
    app->latest = app->history.back();
    app->lastScan = app->latest.At;
    app->cfg.AutoStart = true;
    app->usage = usageDays();
    // 21.4 GB of 30 GB in the cycle from 15 February, 10 days left, heading
    // for 32.3 GB.
    app->cfg.DataLimitGB = 30;
    // From 15 February to 5 March is 19 days, k = 0 to 18. Ethernet adds 190 times 110 MiB and
    // Wi-Fi 19 times 55 MiB, together 21945 MiB, which is the 21.4 GB above. Changing this day or
    // usageDays changes that figure.
    app->cfg.DataLimitStartDay = 15;
    return app;
}

// Programs of a home laptop holding connections, as the owner tables give
// them.
inline ConnectionTables connectionTables() {
    ConnectionTables t;
    // Process ids 4 and 5120 are left out on purpose of the page tests, which need programs whose
    // path is not known.
    t.paths = {{7124, "C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe"},
               {2210, "C:\\Users\\Çağla\\AppData\\Local\\Microsoft\\Teams\\ms-teams.exe"},
               {1832, "C:\\Windows\\System32\\svchost.exe"},
               {3090, "C:\\Users\\Çağla\\AppData\\Roaming\\Spotify\\Spotify.exe"}};
    // Both helpers append to t through a reference. This one leaves udp at its default, while the
    // UDP helper sets no state and no remote side.
    auto tcp = [&t](uint32_t pid, TcpState state, const char* local, uint16_t localPort, const char* remote,
                    uint16_t remotePort) {
        OwnedEndpoint e;
        e.pid = pid;
        e.state = state;
        e.localAddress = local;
        e.localPort = localPort;
        e.remoteAddress = remote;
        e.remotePort = remotePort;
        t.endpoints.push_back(e);
    };
    auto udp = [&t](uint32_t pid, const char* local, uint16_t port) {
        OwnedEndpoint e;
        e.pid = pid;
        e.udp = true;
        e.localAddress = local;
        e.localPort = port;
        t.endpoints.push_back(e);
    };
    const char* edgeRemotes[] = {"13.107.21.200", "142.250.187.110", "151.101.1.140", "104.18.32.7",
                                 "2a00:1450:4017:80b::200e"};
    // i % 5 goes round the remotes: the first four get three connections each and the IPv6 one
    // gets two, at i = 4 and 9. Local ports run from 52100 to 52113, so no two endpoints are
    // alike.
    for (int i = 0; i < 14; ++i)
        tcp(7124, TcpState::Established, i == 4 ? "2a02:ff0:3e8:12::5" : "192.168.1.34", uint16_t(52100 + i),
            edgeRemotes[i % 5], 443);
    // Brings msedge.exe to 15 endpoints with 14 still established. Its remote is already in the
    // list, so the number of different addresses stays at five.
    tcp(7124, TcpState::TimeWait, "192.168.1.34", 52090, "13.107.21.200", 443);
    // Two connections to one address and port, told apart only by their local port.
    tcp(4, TcpState::Established, "192.168.1.34", 49820, "192.168.1.10", 445);
    tcp(4, TcpState::Established, "192.168.1.34", 49821, "192.168.1.10", 445);
    tcp(4, TcpState::Listen, "0.0.0.0", 445, "0.0.0.0", 0);
    tcp(4, TcpState::Listen, "192.168.1.34", 139, "0.0.0.0", 0);
    udp(4, "192.168.1.34", 137);
    tcp(2210, TcpState::Established, "192.168.1.34", 52230, "52.113.194.132", 443);
    udp(2210, "0.0.0.0", 50012);
    tcp(1832, TcpState::Established, "192.168.1.34", 49700, "20.50.73.9", 443);
    tcp(1832, TcpState::Listen, "0.0.0.0", 135, "0.0.0.0", 0);
    udp(1832, "0.0.0.0", 5353);
    udp(1832, "0.0.0.0", 5355);
    tcp(5120, TcpState::Listen, "127.0.0.1", 9100, "0.0.0.0", 0);
    udp(3090, "0.0.0.0", 57621);
    return t;
}

// A watch that shows a fixed view.
class FixedQuality final : public QualityMonitor {
public:
    explicit FixedQuality(quality::QualityView shown) : shown_(std::move(shown)) {}
    // Hands out a copy, so a caller may change what it gets without touching the fixed view.
    quality::QualityView view() const override { return shown_; }
    quality::QualityStore store() const override { return {}; }
    // The number stays the same, so a caller comparing it with the last one it saw finds nothing
    // new.
    uint64_t changes() const override { return 1; }
    // Saving and finishing report success and write nothing, so tests leave no files behind.
    Status save() override { return Status::success(); }
    std::string loadNotice() const override { return {}; }
    Status saveBeforeSessionEnd(std::chrono::milliseconds) override { return Status::success(); }
    Status finish() override { return Status::success(); }

private:
    quality::QualityView shown_;
};

// An evening on a home line: a modem at 192.168.1.1 answering in 2 ms, the
// internet host in about 23 ms with some jitter, the last hour's points
// with a few lost, a day's timeline with two amber stretches and one red
// one, and four outages, one across midnight.
inline quality::QualityView qualityView() {
    using namespace quality;
    // The figures below are set by hand and not worked out from the points or the timeline, so
    // changing one part does not update the others.
    QualityView v;
    v.state = QualityState::good;
    TargetFigures& gateway = v.targets[targetIndex(Target::gateway)];
    TargetFigures& internet = v.targets[targetIndex(Target::internet)];
    gateway.address = "192.168.1.1";
    gateway.lastMs = 2;
    gateway.lastMinute = {2.1, 1.0, 4.0};
    gateway.lastHour = {2.3, 1.0, 9.0};
    gateway.jitterMs = 0.6;
    gateway.lossPercent = 0;
    internet.address = "1.1.1.1";
    internet.lastMs = 24;
    internet.lastMinute = {23.4, 19.0, 41.0};
    internet.lastHour = {25.8, 18.0, 96.0};
    internet.jitterMs = 3.2;
    internet.lossPercent = 3.3;
    // 1800 points over an hour is one every 2 seconds.
    for (size_t i = 0; i < 1800; ++i) {
        const double wave = 6 * std::sin(double(i) / 40.0);
        // An empty optional is a lost answer. It falls at i = 13, 110 and so on up to 1759, 19
        // gaps in all; the other points lie between 18 and 36 ms.
        v.lastHour[targetIndex(Target::internet)].push_back(
            i % 97 == 13 ? std::nullopt : std::optional<double>(24 + wave + double(i % 7)));
        v.lastHour[targetIndex(Target::gateway)].push_back(2 + double(i % 3) * 0.5);
    }
    for (size_t m = 0; m < kTimelineMinutes; ++m) {
        // The first 200 minutes have no data. The later conditions overwrite this base value, and
        // their ranges do not overlap, so their order does not matter: 40 degraded minutes and 15
        // of outage.
        MinuteState s = m < 200 ? MinuteState::none : MinuteState::good;
        if ((m >= 610 && m < 640) || (m >= 1300 && m < 1310)) s = MinuteState::degraded;
        if (m >= 930 && m < 945) s = MinuteState::outage;
        v.timeline[m] = s;
    }
    v.timelineEnd = at(2025, 3, 5, 14, 7, 0);
    v.availabilityToday = 0.9895;
    v.availabilityMonth = 0.9987;
    // Newest first. The third starts 20 seconds before midnight and ends on the next day, so a
    // page that prints dates has to deal with both.
    v.outages = {
        {at(2025, 3, 5, 14, 2, 31), at(2025, 3, 5, 14, 3, 5), OutageCause::internet},
        {at(2025, 3, 5, 8, 42, 10), at(2025, 3, 5, 8, 57, 2), OutageCause::modem},
        {at(2025, 3, 4, 23, 59, 40), at(2025, 3, 5, 0, 1, 54), OutageCause::internet},
        {at(2025, 3, 2, 19, 5, 0), at(2025, 3, 2, 19, 5, 41), OutageCause::unknown},
    };
    v.outagesSinceStart = 2;
    return v;
}

// Fills the page state for one tab. The result of tabAt is dereferenced at once, so tab has to be
// an index that stands for a real tab.
inline void fillState(DesktopState& ui, int64_t tab) {
    ui.activeTab = *tabAt(tab);
    // 75 points at 4 seconds each cover five minutes.
    ui.trafficHistory = trafficHistory(75);
    ui.diagOutput = kPingOutput;
    ui.connections.programs = programConnections(connectionTables());
    // Without this the page could not tell a filled list from one that has not been read yet.
    ui.connections.haveReading = true;
    ui.qualityMonitor = std::make_shared<FixedQuality>(qualityView());
}

}  // namespace vuko::fixture
