// A wall-clock instant together with the UTC offset it was taken in. Audit
// times keep the offset of the computer that made them, also after a round
// trip through history.json.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vuko {

struct CivilTime {
    int64_t year = 1;
    int month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int32_t nanos = 0;
};

struct ZonedTime {
    // Seconds since 1970-01-01T00:00:00Z. The default is the zero time,
    // 0001-01-01T00:00:00Z, which means "never".
    int64_t unixSeconds = kZeroUnixSeconds;
    int32_t nanos = 0;          // 0..999,999,999
    int32_t offsetSeconds = 0;  // east of UTC

    static constexpr int64_t kZeroUnixSeconds = -62135596800;

    bool isZero() const { return unixSeconds == kZeroUnixSeconds && nanos == 0; }
    // Nanoseconds since 1970 in UTC; the audit ID is made from this. Only
    // for times between 1677 and 2262 (a clock's own reading): compare
    // stored times with `before`.
    int64_t unixNanos() const { return unixSeconds * 1000000000 + nanos; }
    // Whether this instant comes first, for any two times.
    bool before(const ZonedTime& o) const {
        return unixSeconds < o.unixSeconds || (unixSeconds == o.unixSeconds && nanos < o.nanos);
    }
    // The same instant, whatever offset each side carries.
    bool sameInstant(const ZonedTime& o) const {
        return unixSeconds == o.unixSeconds && nanos == o.nanos;
    }
    CivilTime civil() const;  // in the time's own offset

    static ZonedTime fromUnixNanos(int64_t unixNanos, int32_t offsetSeconds);
    static ZonedTime fromCivil(const CivilTime& c, int32_t offsetSeconds);
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t daysFromCivil(int64_t y, int m, int d);
void civilFromDays(int64_t days, int64_t& y, int& m, int& d);

// The current local time with the computer's UTC offset.
ZonedTime nowLocal();
// The UTC offset of local time at the given instant.
int32_t localOffsetAt(int64_t unixSeconds);

// RFC 3339: 2025-03-05T14:07:09.5+03:00, fraction trimmed, Z for UTC.
std::string formatRFC3339(const ZonedTime& t);
std::optional<ZonedTime> parseRFC3339(std::string_view s);

// "05.03.2025 14:07:09" and "05.03.2025 14:07", in the time's own offset.
std::string formatDayMonthYearTime(const ZonedTime& t, bool withSeconds);

}  // namespace vuko
