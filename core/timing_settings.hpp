// The advanced timing keys of settings.json, held within their range. Few
// users ever set them: they shorten the program's waits for troubleshooting
// and for tests, and the defaults are the times the program is tuned for.
#pragma once

#include <chrono>

namespace vuko {

struct Config;

struct SecondsRange {
    std::chrono::seconds least, most, byDefault;
};

// How often traffic-usage.json and internet-quality.json are saved
// (saveIntervalSeconds).
inline constexpr SecondsRange kSaveIntervalRange{std::chrono::seconds(5), std::chrono::seconds(60),
                                                 std::chrono::seconds(60)};
// How long an outage lasts before it is told (outageNoticeSeconds).
inline constexpr SecondsRange kOutageNoticeRange{std::chrono::seconds(5), std::chrono::seconds(30),
                                                 std::chrono::seconds(30)};
// How soon a change tries a refused adapter script again
// (adapterRetrySeconds).
inline constexpr SecondsRange kAdapterRetryRange{std::chrono::seconds(10), std::chrono::seconds(60),
                                                 std::chrono::seconds(60)};

// The timing keys of cfg that are out of range become the nearest valid
// value; the other keys are left as they are. True when any changed.
bool correctTimingSettings(Config& cfg);

// Each key of cfg as a time, brought into range.
std::chrono::seconds saveInterval(const Config& cfg);
std::chrono::seconds outageNoticeAfter(const Config& cfg);
std::chrono::seconds adapterRetryAfter(const Config& cfg);

}  // namespace vuko
