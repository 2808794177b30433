// The data quota's settings keys, held within their range.
#pragma once

#include <string>

#include "core/records.hpp"

namespace vuko {

inline constexpr int kMaxQuotaStartDay = 28;  // every month has it
inline constexpr double kMaxQuotaGB = 1.0e6;
// A smaller limit typed into the form is refused: a few megabytes at most,
// and below a byte it would turn the quota off.
inline constexpr double kMinQuotaGB = 0.01;

struct QuotaSettings {
    double limitGB = 0;  // 0: no quota
    int startDay = 1;
    std::string adapter;  // empty: all adapters
};

// The quota keys of cfg that are out of range become the nearest valid
// value; the other keys are left as they are. True when any changed.
bool correctQuotaSettings(Config& cfg);

// The quota cfg sets, its values brought into range.
QuotaSettings quotaSettings(Config cfg);

}  // namespace vuko
