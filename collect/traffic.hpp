// The traffic history: the last 75 valid live samples, for the charts.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/records.hpp"

namespace vuko {

constexpr size_t kTrafficHistoryLimit = 75;

struct trafficPoint {
    ZonedTime at;
    double down = 0;  // Mbps
    double up = 0;
    double rx = 0;  // packets per second
    double tx = 0;
    int64_t tcp = 0;
    bool hasPackets = false;
    bool hasTCP = false;
    // The same sample split by adapter name; only on total points.
    std::map<std::string, trafficPoint> perAdapter;
};

// One timer step: appends the sample to history when it is new and valid
// (published, no adapter error, not the instant appended last), keeping the
// newest 75. Returns whether a point was appended.
bool appendTrafficSample(std::vector<trafficPoint>& history, ZonedTime& lastTrafficAt,
                         const Live& live);

}  // namespace vuko
