// A Turkish Windows 11 laptop as the user guide's screenshots show it: Wi-Fi
// and Ethernet, a week between two audits, a ping to the modem as Turkish
// ping.exe prints it, thirteen months of data usage with a quota, and the
// programs of a home laptop holding connections. Only the guide's pictures
// use it; the layout tests keep dashboard_fixture.
#pragma once

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "collect/connections.hpp"
#include "collect/traffic.hpp"
#include "core/app.hpp"
#include "core/records.hpp"
#include "desktop/desktop_state.hpp"
#include "tests/desktop/dashboard_fixture.hpp"

namespace vuko::guide {

// The moment the pictures show: a Tuesday evening in Istanbul.
inline ZonedTime now() { return fixture::at(2026, 11, 24, 20, 41, 37); }

inline constexpr const char* kUserFolder = "C:\\Users\\Ayşe";
inline constexpr int kSamples = 75;

inline Adapter laptopAdapter(std::string name, std::string description, std::string ipv4, std::string mac,
                             std::string linkSpeed) {
    Adapter a = fixture::adapter(std::move(name), "Up", 0, 0, true, 0, 0);
    a.Description = std::move(description);
    a.IPv4 = std::move(ipv4);
    a.MAC = std::move(mac);
    a.LinkSpeed = std::move(linkSpeed);
    return a;
}

// The established TCP connections of connectionTables(): the overview's and
// the traffic page's TCP figure, so it agrees with the connections page.
inline int64_t establishedCount();

// Sample i of the last five minutes (0 the oldest, kSamples - 1 now): a web
// page or two on Ethernet, and on Wi-Fi a video with a download that starts
// a minute and a half ago; upload stays far below download.
inline Live sample(int i) {
    const double t = double(i);
    const double burst = i >= 52 ? 22.0 * (1.0 - std::exp(-(t - 51.0) / 3.0)) : 0.0;
    Live live;
    live.At = ZonedTime::fromUnixNanos(now().unixNanos() - int64_t(kSamples - 1 - i) * 4000000000,
                                       fixture::kOffset);
    live.CPU = 17.6 + 6.0 * std::sin(t / 3.0);
    live.TotalMemGB = 15.7;
    live.UsedMemGB = 9.4;
    live.RAM = 59.9;
    Adapter wifi = laptopAdapter("Wi-Fi", "Intel(R) Wi-Fi 6 AX201 160MHz", "192.168.1.34", "A4-C3-F0-5B-2E-91",
                                 "1.2 Gbps");
    wifi.DownMbps = 14.5 + 6.0 * std::sin(t / 5.0) + 2.5 * std::sin(t / 1.7) + burst;
    wifi.UpMbps = 2.1 + 0.9 * std::sin(t / 4.0 + 1.0);
    Adapter ethernet = laptopAdapter("Ethernet", "Realtek PCIe GbE Family Controller", "192.168.1.41",
                                     "64-4E-D7-3A-8C-15", "1 Gbps");
    ethernet.DownMbps = 6.2 + 2.8 * std::cos(t / 7.0);
    ethernet.UpMbps = 0.9 + 0.4 * std::sin(t / 3.0);
    for (Adapter* a : {&wifi, &ethernet}) {
        // Full-size packets down, acknowledgements up.
        a->DownPps = std::round(a->DownMbps * 1e6 / 8 / 1400);
        a->UpPps = std::round(a->DownPps * 0.45 + a->UpMbps * 1e6 / 8 / 1400);
    }
    live.Adapters = {wifi, ethernet};
    live.TCPCount = establishedCount();
    return live;
}

inline std::vector<trafficPoint> trafficHistory() {
    std::vector<trafficPoint> history;
    ZonedTime last;
    for (int i = 0; i < kSamples; ++i) appendTrafficSample(history, last, sample(i));
    return history;
}

inline Snapshot audit(ZonedTime when, std::string uptime, std::string signatures, std::string chromeVersion) {
    return Snapshot{
        .ID = std::to_string(when.unixNanos()),
        .At = when,
        .Computer = "LAPTOP-AYSE",
        .OS = "Microsoft Windows 11 Pro",
        .OSBuild = "26100",
        .Uptime = std::move(uptime),
        .CPU = "11th Gen Intel(R) Core(TM) i5-1135G7 @ 2.40GHz",
        .GPU = "Intel(R) Iris(R) Xe Graphics",
        .TotalRAM = "15.7 GB",
        .Mainboard = "HP 8846",
        .Manufacturer = "HP",
        .Model = "HP ProBook 450 G8 Notebook PC",
        .BIOS = "T78 Ver. 01.17.00",
        // As the script prints them: Get-NetFirewallProfile's names and
        // Enabled, Get-MpComputerStatus's time in the invariant culture.
        .Firewall = "Domain: True, Private: True, Public: True",
        .Antivirus = "Microsoft Defender: True / İmza zamanı: " + signatures,
        .Gateway = "192.168.1.1",
        .DNS = "192.168.1.1",
        .Disks = std::vector<Disk>{{"C:", "Yerel disk bölümü", 475.8, 213.4}},
        .Software =
            std::vector<Software>{
                {"7-Zip 24.08 (x64)", "24.08"},
                {"Adobe Acrobat (64-bit)", "24.004.20272"},
                {"Google Chrome", std::move(chromeVersion)},
                {"HP Support Assistant", "9.30.12.0"},
                {"Microsoft 365 Apps for business - tr-tr", "16.0.18129.20158"},
                {"Microsoft Edge", "131.0.2903.70"},
                {"Microsoft Visual C++ 2015-2022 Redistributable (x64) - 14.40.33810", "14.40.33810.0"},
                {"Mozilla Firefox (x64 tr)", "132.0.2"},
                {"VLC media player", "3.0.21"},
                {"Zoom Workplace (64-bit)", "6.2.7 (49583)"},
            },
        .Processes = std::vector<KV>{{"msedge", "612 MB RAM"},
                                     {"MsMpEng", "248 MB RAM"},
                                     {"explorer", "196 MB RAM"},
                                     {"ms-teams", "183 MB RAM"},
                                     {"Spotify", "171 MB RAM"},
                                     {"OneDrive", "94 MB RAM"}},
        .Services = std::vector<KV>{{"Yazılım Koruması", "Stopped"},
                                    {"Microsoft Edge Güncelleştirme Hizmeti (edgeupdate)", "Stopped"}},
        .Adapters = sample(kSamples - 1).Adapters,
        .Notes = {},
    };
}

// A week apart: the laptop was restarted for an update in between,
// Defender took new signatures and Chrome updated itself.
inline Snapshot olderAudit() {
    return audit(fixture::at(2026, 11, 17, 9, 12, 44), "3 gün 1 saat", "11/17/2026 05:48:02", "131.0.6778.70");
}

inline Snapshot newerAudit() {
    return audit(fixture::at(2026, 11, 24, 20, 35, 12), "1 gün 14 saat", "11/24/2026 07:21:55", "131.0.6778.86");
}

// ping.exe of Turkish Windows to the modem, in the words it prints.
inline const char* kPingOutput =
    "\r\n192.168.1.1 32 bayt veri ile ping ediliyor:\r\n"
    "192.168.1.1 yanıtı: bayt=32 süre=3ms TTL=64\r\n"
    "192.168.1.1 yanıtı: bayt=32 süre=2ms TTL=64\r\n"
    "192.168.1.1 yanıtı: bayt=32 süre=5ms TTL=64\r\n"
    "192.168.1.1 yanıtı: bayt=32 süre=2ms TTL=64\r\n"
    "\r\n"
    "192.168.1.1 için Ping istatistiği:\r\n"
    "    Paket: Giden = 4, Gelen = 4, Kaybolan = 0 (%0 kayıp),\r\n"
    "Milisaniye türünden yaklaşık tur süreleri:\r\n"
    "    En Az = 2ms, En Çok = 5ms, Ortalama = 3ms\r\n";

// 400 days up to today, Wi-Fi every day (more at weekends), Ethernet on
// weekdays at the desk; today up to the evening. About 2.6 GB a day.
inline TrafficUsage usageDays() {
    constexpr double GiB = 1024.0 * 1024.0 * 1024.0;
    const int64_t today = daysFromCivil(2026, 11, 24);
    TrafficUsage u;
    for (int64_t k = 399; k >= 0; --k) {
        const int64_t day = today - k;
        const bool weekend = (day + 3) % 7 >= 5;  // 1970-01-01 was a Thursday
        const double t = double(day);
        const double share = k == 0 ? 0.86 : 1.0;
        const double wifi = share * ((weekend ? 2.6 : 1.5) + 0.7 * std::sin(t * 0.9) + 0.3 * std::sin(t * 0.23));
        const double ethernet = weekend ? 0.0 : share * (0.8 + 0.35 * std::cos(t * 1.3));
        UsageDay d{usageDateOfDay(day), {{"Wi-Fi", uint64_t(wifi * GiB), uint64_t(wifi * 0.11 * GiB)}}};
        if (ethernet > 0) d.Adapters.push_back({"Ethernet", uint64_t(ethernet * GiB), uint64_t(ethernet * 0.16 * GiB)});
        u.Days.push_back(std::move(d));
    }
    return u;
}

// The programs of a home laptop holding connections, as the owner tables
// give them: one row per endpoint.
struct endpointRow {
    uint32_t pid;
    TcpState state;  // Closed: a UDP endpoint
    const char* local;
    uint16_t localPort;
    const char* remote;
    uint16_t remotePort;
};

inline ConnectionTables connectionTables() {
    constexpr TcpState kUdp = TcpState::Closed, kOpen = TcpState::Established, kListen = TcpState::Listen;
    const char* wifi = "192.168.1.34";
    const endpointRow rows[] = {
        {9316, kOpen, wifi, 51544, "142.250.187.142", 443}, {9316, kOpen, wifi, 51545, "142.250.187.142", 443},
        {9316, kOpen, wifi, 51549, "172.217.17.110", 443},  {9316, kOpen, wifi, 51562, "104.18.32.47", 443},
        {9316, kOpen, wifi, 51570, "151.101.65.140", 443},  {9316, kOpen, wifi, 51581, "142.250.187.142", 443},
        {9316, kOpen, wifi, 51588, "185.60.216.35", 443},   {9316, kOpen, wifi, 51597, "172.217.17.110", 443},
        {9316, kUdp, "0.0.0.0", 5353, "", 0},                 {9316, kUdp, "0.0.0.0", 61804, "", 0},
        {5172, kOpen, wifi, 51602, "52.123.129.14", 443},   {5172, kOpen, wifi, 51611, "52.113.194.132", 443},
        {5172, kOpen, wifi, 51630, "52.123.129.14", 443},   {5172, kUdp, "0.0.0.0", 50018, "", 0},
        {7604, kOpen, wifi, 51477, "157.240.9.53", 443},    {7604, kOpen, wifi, 51478, "157.240.9.60", 5222},
        {6048, kOpen, wifi, 51390, "13.107.42.12", 443},    {6048, kOpen, wifi, 51402, "20.199.120.151", 443},
        {8840, kOpen, wifi, 51655, "35.186.224.25", 443},   {8840, kListen, "0.0.0.0", 57621, "0.0.0.0", 0},
        {8840, kUdp, "0.0.0.0", 57621, "", 0},
        {1312, kOpen, wifi, 50211, "20.42.65.85", 443},     {1312, kListen, "0.0.0.0", 135, "0.0.0.0", 0},
        {1312, kUdp, "0.0.0.0", 5355, "", 0},
        {4, kListen, "0.0.0.0", 445, "0.0.0.0", 0},           {4, kListen, wifi, 139, "0.0.0.0", 0},
        {4, kUdp, wifi, 137, "", 0},                          {4, kUdp, wifi, 138, "", 0},
        {3956, kListen, "127.0.0.1", 5939, "0.0.0.0", 0},
    };
    ConnectionTables t;
    t.paths = {
        {9316, "C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe"},
        {5172, "C:\\Program Files\\WindowsApps\\MSTeams_24295.605.3225.8804_x64__8wekyb3d8bbwe\\ms-teams.exe"},
        {7604, "C:\\Program Files\\WindowsApps\\5319275A.WhatsAppDesktop_2.2447.7.0_x64__cv1g1gvanyjgm\\WhatsApp.exe"},
        {6048, "C:\\Users\\Ayşe\\AppData\\Local\\Microsoft\\OneDrive\\OneDrive.exe"},
        {8840, "C:\\Users\\Ayşe\\AppData\\Roaming\\Spotify\\Spotify.exe"},
        {1312, "C:\\Windows\\System32\\svchost.exe"},
    };
    for (const endpointRow& r : rows) {
        OwnedEndpoint e;
        e.pid = r.pid;
        e.udp = r.state == kUdp;
        e.state = r.state;
        e.localAddress = r.local;
        e.localPort = r.localPort;
        e.remoteAddress = r.remote;
        e.remotePort = r.remotePort;
        t.endpoints.push_back(e);
    }
    return t;
}

inline int64_t establishedCount() {
    int64_t n = 0;
    for (const OwnedEndpoint& e : connectionTables().endpoints) n += !e.udp && e.state == TcpState::Established;
    return n;
}

// A home line with a fair-use limit of 100 GB, billed from the 15th; the
// program starts with Windows.
inline Config laptopSettings() {
    Config cfg;
    cfg.AutoStart = true;
    cfg.DataLimitGB = 100;
    cfg.DataLimitStartDay = 15;
    return cfg;
}

inline std::unique_ptr<App> laptopApp() {
    auto app = std::make_unique<App>(std::string(kUserFolder) + "\\AppData\\Local\\VukoVirivizude\\DorvanetAnaliz");
    app->cfg = laptopSettings();
    app->usage = usageDays();
    app->live = sample(kSamples - 1);
    app->history = {olderAudit(), newerAudit()};
    app->latest = app->history.back();
    app->lastScan = app->latest.At;
    return app;
}

// The same evening's connection quality: three outages in four days, one
// of them across midnight, the modem at the laptop's gateway.
inline quality::QualityView qualityView() {
    using quality::OutageCause;
    quality::QualityView v = fixture::qualityView();
    v.timelineEnd = fixture::at(2026, 11, 24, 20, 41, 0);
    v.outages = {
        {fixture::at(2026, 11, 24, 19, 12, 8), fixture::at(2026, 11, 24, 19, 14, 22), OutageCause::internet},
        {fixture::at(2026, 11, 24, 7, 55, 40), fixture::at(2026, 11, 24, 8, 3, 1), OutageCause::modem},
        {fixture::at(2026, 11, 21, 23, 59, 30), fixture::at(2026, 11, 22, 0, 2, 2), OutageCause::internet},
    };
    return v;
}

inline void fillState(DesktopState& ui, int64_t tab) {
    ui.activeTab = *tabAt(tab);
    ui.trafficHistory = trafficHistory();
    ui.lastTrafficAt = now();
    ui.diagOutput = kPingOutput;
    ui.connections.programs = programConnections(connectionTables());
    ui.connections.haveReading = true;
    ui.qualityMonitor = std::make_shared<fixture::FixedQuality>(qualityView());
}

}  // namespace vuko::guide
