// Connection quality: what each round of probes found, and the figures,
// outages and timeline made from them. Plain values, shared by the page,
// the tray, the reports and the metrics endpoint.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/zoned_time.hpp"

namespace vuko::quality {

enum class Target : uint8_t { gateway, internet };
inline constexpr size_t kTargetCount = 2;
constexpr size_t targetIndex(Target t) { return static_cast<size_t>(t); }

// One echo request's fate.
struct Echo {
    bool sent = false;                // false: not probed (no gateway known, no route)
    std::optional<double> rttMs;      // set when it was answered within the timeout
    bool lost() const { return sent && !rttMs; }
};

// Why nothing could be sent at all.
enum class Path : uint8_t {
    ready,         // an adapter is up and a route leads to the internet host
    noConnection,  // no adapter up, or no route to the internet host
};

// The probes of one moment: both targets are asked together.
struct ProbeRound {
    ZonedTime at;  // local wall clock of the round
    Path path = Path::ready;
    Echo gateway;   // not sent when no gateway is known
    Echo internet;  // not sent when path is noConnection
};

enum class OutageCause : uint8_t {
    modem,         // "Modem/yerel ağ": the gateway did not answer either
    internet,      // "İnternet": the gateway answered
    noConnection,  // "Bağlantı yok": no adapter up, or no route
    unknown,       // "Bilinmiyor": no gateway known, or it never answers ping
};

struct Outage {
    ZonedTime start;             // the first of the lost probes
    std::optional<ZonedTime> end;  // the first reply; none while it goes on
    OutageCause cause = OutageCause::unknown;
};

// One minute of the 24-hour timeline, judged by the internet host's probes.
enum class MinuteState : uint8_t {
    none,      // grey: nothing measured
    good,      // green
    degraded,  // amber: average round trip over 150 ms, jitter over 30 ms, or a probe lost
    outage,    // red
};

// One hour's probes to one target.
struct HourSummary {
    ZonedTime hour;  // the local hour's start
    uint64_t sent = 0, lost = 0;
    std::optional<double> minMs, avgMs, maxMs, jitterMs;
    // Internet host only: seconds measured, and of them in an outage; a
    // day's availability is made from these.
    double measuredSeconds = 0, outageSeconds = 0;
};

struct RttStats {
    std::optional<double> avgMs, minMs, maxMs;
};

struct TargetFigures {
    std::string address;  // dotted IPv4; empty when not known
    std::optional<double> lastMs;
    RttStats lastMinute, lastHour;
    std::optional<double> jitterMs;      // over the last minute
    std::optional<double> lossPercent;   // over the last minute; none with nothing sent
    uint64_t sentSinceStart = 0, lostSinceStart = 0;
};

enum class QualityState : uint8_t {
    off,                  // "İzleme kapalı"
    measuring,            // "Ölçülüyor…": the first minute
    good,                 // "Bağlantı iyi"
    lossy,                // "Kayıp var": loss without an outage
    modemUnreachable,     // "Modeme ulaşılamıyor"
    internetUnreachable,  // "İnternete ulaşılamıyor; modem yanıt veriyor"
    noConnection,         // "Bağlantı yok"
    // "İnternete ulaşılamıyor": an outage while the gateway is not known or
    // never answers ping, so neither side can be blamed.
    unreachable,
};

inline constexpr size_t kTimelineMinutes = 24 * 60;

// Everything the page, the tray, the reports and the endpoint show.
struct QualityView {
    QualityState state = QualityState::off;
    std::array<TargetFigures, kTargetCount> targets;
    // The last hour's round trips, oldest first, one point per round; no
    // value for a lost or unsent probe.
    std::array<std::vector<std::optional<double>>, kTargetCount> lastHour;
    // The last 24 hours, oldest first; the last entry is the current minute.
    std::array<MinuteState, kTimelineMinutes> timeline{};
    ZonedTime timelineEnd;  // the current minute's start
    std::optional<double> availabilityToday, availabilityMonth;  // 0..1
    std::vector<Outage> outages;  // newest first; the one going on first
    bool outageActive = false;
    uint64_t outagesSinceStart = 0;
};

}  // namespace vuko::quality
