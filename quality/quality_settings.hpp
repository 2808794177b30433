// The connection-quality keys of settings.json, held within their range.
#pragma once

#include <chrono>
#include <string>

#include "core/records.hpp"
#include "core/timing_settings.hpp"
#include "quality/tracker.hpp"

namespace vuko::quality {

inline constexpr int64_t kMinIntervalSeconds = 1, kMaxIntervalSeconds = 60, kDefaultIntervalSeconds = 2;
inline constexpr const char* kDefaultHost = "1.1.1.1";

struct QualitySettings {
    bool enabled = true;
    std::chrono::seconds interval{kDefaultIntervalSeconds};
    std::string host = kDefaultHost;  // an IPv4 address or a name
    std::string gateway;              // an IPv4 address; empty: the default gateway
    // From the timing keys: how old an outage is when its balloon is shown,
    // and how often internet-quality.json is written while rounds come in
    // (a failed save is tried again as the data-usage file's is).
    std::chrono::seconds outageNotice = kOutageNoticeAfter;
    std::chrono::seconds saveInterval = kSaveIntervalRange.byDefault;
};

// Out-of-range keys become the nearest valid value, an empty or malformed
// host the default, a gateway that is not an IPv4 address empty. True when
// any changed.
bool correctQualitySettings(Config& cfg);
QualitySettings qualitySettings(Config cfg);

}  // namespace vuko::quality
