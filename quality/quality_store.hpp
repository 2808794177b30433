// internet-quality.json: what survives a restart.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "quality/quality.hpp"

namespace vuko::quality {

inline constexpr int kOutageKeepDays = 400;
inline constexpr int kHourKeepDays = 62;

struct StoredMinute {
    ZonedTime minute;  // the minute's start
    MinuteState state = MinuteState::none;
};

struct QualityStore {
    std::vector<Outage> outages;                             // oldest first
    std::array<std::vector<HourSummary>, kTargetCount> hours;  // oldest first
    std::vector<StoredMinute> minutes;                       // oldest first, the last 24 h
    // The last round measured; an outage stored without an end (the
    // program was ended without endSession) is taken as ended here.
    std::optional<ZonedTime> measuredUntil;
};

struct QualityRead {
    QualityStore store;
    std::optional<Error> problem;  // set when not taken in full (then copied aside)
    bool readable = true;          // false: not JSON at all
};

// Unknown keys are skipped; entries with unreadable times are left out;
// linear in the text and bounded by the keep limits.
QualityRead decodeQuality(std::string_view text);
Result<std::string> encodeQuality(const QualityStore& store);

}  // namespace vuko::quality
