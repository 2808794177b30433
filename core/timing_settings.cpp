/*
 * Holds three timing keys of Config inside their SecondsRange. correctTimingSettings rewrites the
 * stored numbers, while the three getters clamp a copy on each call, so a Config that was never
 * corrected still gives a time in range. Both ways go through inRange and therefore agree.
 */
#include "core/timing_settings.hpp"

#include <algorithm>

#include "core/records.hpp"

namespace vuko {

namespace {

int64_t inRange(int64_t seconds, const SecondsRange& range) {
    return std::clamp<int64_t>(seconds, range.least.count(), range.most.count());
}

// True when the key changed.
bool correctKey(int64_t& seconds, const SecondsRange& range) {
    // With a range of 5 to 60, a stored 2 becomes 5 and 300 becomes 60, while 5 itself counts as
    // unchanged.
    const int64_t held = inRange(seconds, range);
    if (held == seconds) return false;
    seconds = held;
    return true;
}

}  // namespace

bool correctTimingSettings(Config& cfg) {
    // Each key is corrected whatever the others were.
    const bool save = correctKey(cfg.SaveIntervalSeconds, kSaveIntervalRange);
    const bool notice = correctKey(cfg.OutageNoticeSeconds, kOutageNoticeRange);
    const bool retry = correctKey(cfg.AdapterRetrySeconds, kAdapterRetryRange);
    // The three calls are done by now; chained with || they would stop at the first corrected key.
    return save || notice || retry;
}

std::chrono::seconds saveInterval(const Config& cfg) {
    return std::chrono::seconds(inRange(cfg.SaveIntervalSeconds, kSaveIntervalRange));
}

std::chrono::seconds outageNoticeAfter(const Config& cfg) {
    return std::chrono::seconds(inRange(cfg.OutageNoticeSeconds, kOutageNoticeRange));
}

std::chrono::seconds adapterRetryAfter(const Config& cfg) {
    return std::chrono::seconds(inRange(cfg.AdapterRetrySeconds, kAdapterRetryRange));
}

}  // namespace vuko
