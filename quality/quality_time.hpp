// Time arithmetic of the quality model on stored instants: any year a file
// may hold, so nothing here goes through nanoseconds since 1970.
#pragma once

#include <cstdint>

#include "core/zoned_time.hpp"

namespace vuko::quality {

// to - from, in seconds.
inline double secondsBetween(const ZonedTime& from, const ZonedTime& to) {
    return double(to.unixSeconds - from.unixSeconds) + double(to.nanos - from.nanos) * 1e-9;
}

inline int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The start of the local hour holding t, in t's offset (offsets of half
// hours keep their own hour marks).
inline ZonedTime localHourStart(const ZonedTime& t) {
    const int64_t local = t.unixSeconds + t.offsetSeconds;
    return ZonedTime{floorDiv(local, 3600) * 3600 - t.offsetSeconds, 0, t.offsetSeconds};
}

// Minutes are counted on the UTC clock: every offset in use is whole
// minutes, so they are the local minutes too, and a change of offset
// (summer time) does not move them.
inline int64_t minuteKey(const ZonedTime& t) { return floorDiv(t.unixSeconds, 60); }
inline ZonedTime minuteStart(int64_t key, int32_t offsetSeconds) {
    return ZonedTime{key * 60, 0, offsetSeconds};
}

inline ZonedTime plusSeconds(ZonedTime t, int64_t seconds) {
    t.unixSeconds += seconds;
    return t;
}

// The same instant shown in another offset.
inline ZonedTime inOffset(ZonedTime t, int32_t offsetSeconds) {
    t.offsetSeconds = offsetSeconds;
    return t;
}

}  // namespace vuko::quality
