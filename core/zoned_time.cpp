/*
 * Converts between Unix time with a UTC offset, calendar fields and text. A day number counted
 * from 1970-01-01 is the middle step: civil() splits the local seconds into days and time of day,
 * and fromCivil puts them together again. The formatters start from civil(), and parseRFC3339
 * checks each field before it hands them to fromCivil, which does not check them itself.
 */
#include "core/zoned_time.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace vuko {

// Howard Hinnant's civil-date algorithms.
int64_t daysFromCivil(int64_t y, int m, int d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at its very end.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first: year -1 gives era -1
    // and year 399 within it.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Days before the month, counted from March: March gives 0, April 31 and May 61.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. 1970-01-01 gives 4 * 146097 + 135080 = 719468, so the
    // subtraction makes it day 0.
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take the leap days out before dividing by 365. On the last day of an era,
    // 146096 - 100 + 4 - 1 = 145999 gives year 399, where a plain division would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

static int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    // Truncation rounds a negative quotient up, so it is lowered by one: -1 / 86400 becomes -1.
    // civil() then shows second -1 as 23:59:59 of the day before instead of a negative time.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

CivilTime ZonedTime::civil() const {
    const int64_t local = unixSeconds + offsetSeconds;
    const int64_t days = floorDiv(local, 86400);
    const int64_t secs = local - days * 86400;
    CivilTime c;
    civilFromDays(days, c.year, c.month, c.day);
    c.hour = static_cast<int>(secs / 3600);
    c.minute = static_cast<int>(secs % 3600 / 60);
    c.second = static_cast<int>(secs % 60);
    c.nanos = nanos;
    return c;
}

ZonedTime ZonedTime::fromUnixNanos(int64_t unixNanos, int32_t offsetSeconds) {
    ZonedTime t;
    // Rounding down keeps nanos from 0 to 999999999 before 1970 too: -1 ns becomes second -1 with
    // 999999999 nanos.
    t.unixSeconds = floorDiv(unixNanos, 1000000000);
    t.nanos = static_cast<int32_t>(unixNanos - t.unixSeconds * 1000000000);
    t.offsetSeconds = offsetSeconds;
    return t;
}

ZonedTime ZonedTime::fromCivil(const CivilTime& c, int32_t offsetSeconds) {
    ZonedTime t;
    // The fields are local time, so the offset is taken off: 03:00 on 1970-01-01 at offset 10800
    // is second 0.
    t.unixSeconds = daysFromCivil(c.year, c.month, c.day) * 86400 + c.hour * 3600 +
                    c.minute * 60 + c.second - offsetSeconds;
    t.nanos = c.nanos;
    t.offsetSeconds = offsetSeconds;
    return t;
}

int32_t localOffsetAt(int64_t unixSeconds) {
    const std::time_t tt = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &tt) != 0) return 0;
#else
    if (localtime_r(&tt, &local) == nullptr) return 0;
#endif
    // The local clock reading is counted as if it were UTC, and its distance from the real time is
    // the offset. If second 0 reads 03:00 locally, the result is 10800.
    const int64_t asUtc = daysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) * 86400 +
                          local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return static_cast<int32_t>(asUtc - unixSeconds);
}

ZonedTime nowLocal() {
    const auto now = std::chrono::system_clock::now();
    const int64_t ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
    ZonedTime t = ZonedTime::fromUnixNanos(ns, 0);
    // The offset is looked up for this very instant, so daylight saving time is included.
    t.offsetSeconds = localOffsetAt(t.unixSeconds);
    return t;
}

std::string formatRFC3339(const ZonedTime& t) {
    const CivilTime c = t.civil();
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%04lld-%02d-%02dT%02d:%02d:%02d",
                          static_cast<long long>(c.year), c.month, c.day, c.hour, c.minute,
                          c.second);
    std::string out(buf, static_cast<size_t>(n));
    if (c.nanos != 0) {
        std::snprintf(buf, sizeof buf, ".%09d", c.nanos);
        // At least one digit is not zero here, so the trimming stops before the point: .500000000
        // becomes .5.
        std::string frac(buf);
        while (frac.back() == '0') frac.pop_back();
        out += frac;
    }
    if (t.offsetSeconds == 0) {
        out += 'Z';
    } else {
        // The sign is printed separately, so the parts must be positive: -12600 gives -03:30.
        const int32_t off = t.offsetSeconds < 0 ? -t.offsetSeconds : t.offsetSeconds;
        std::snprintf(buf, sizeof buf, "%c%02d:%02d", t.offsetSeconds < 0 ? '-' : '+',
                      off / 3600, off % 3600 / 60);
        out += buf;
    }
    return out;
}

namespace {

bool digits(std::string_view s, size_t pos, size_t count, int& out) {
    // The length is checked before any character is read, and out changes only on success.
    if (pos + count > s.size()) return false;
    int v = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysIn(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1 to 12; parseRFC3339 tests the month before it calls this.
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

}  // namespace

std::optional<ZonedTime> parseRFC3339(std::string_view s) {
    CivilTime c;
    int year = 0;
    // The shortest valid text is 19 characters and a Z. The size test comes before the separators
    // are indexed.
    if (!digits(s, 0, 4, year) || s.size() < 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' ||
        s[13] != ':' || s[16] != ':')
        return std::nullopt;
    if (!digits(s, 5, 2, c.month) || !digits(s, 8, 2, c.day) || !digits(s, 11, 2, c.hour) ||
        !digits(s, 14, 2, c.minute) || !digits(s, 17, 2, c.second))
        return std::nullopt;
    c.year = year;
    if (c.month < 1 || c.month > 12 || c.day < 1 || c.day > daysIn(year, c.month) || c.hour > 23 ||
        c.minute > 59 || c.second > 59)
        return std::nullopt;
    size_t pos = 19;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        const size_t start = pos;
        int64_t frac = 0;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
            // Digits after the ninth are read but dropped, without rounding. Shorter fractions are
            // filled up below, so .5 becomes 500000000.
            if (pos - start < 9) frac = frac * 10 + (s[pos] - '0');
            ++pos;
        }
        const size_t n = pos - start;
        if (n == 0) return std::nullopt;
        for (size_t i = n; i < 9; ++i) frac *= 10;
        c.nanos = static_cast<int32_t>(frac);
    }
    int32_t offset = 0;
    if (pos < s.size() && s[pos] == 'Z') {
        ++pos;
    } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        int hh = 0, mm = 0;
        if (!digits(s, pos + 1, 2, hh) || pos + 3 >= s.size() || s[pos + 3] != ':' ||
            !digits(s, pos + 4, 2, mm) || hh > 23 || mm > 59)
            return std::nullopt;
        offset = (hh * 3600 + mm * 60) * (s[pos] == '-' ? -1 : 1);
        pos += 6;
    } else {
        // A time without a zone is refused, since its instant would be unknown.
        return std::nullopt;
    }
    if (pos != s.size()) return std::nullopt;
    return ZonedTime::fromCivil(c, offset);
}

std::string formatDayMonthYearTime(const ZonedTime& t, bool withSeconds) {
    const CivilTime c = t.civil();
    char buf[48];
    if (withSeconds)
        std::snprintf(buf, sizeof buf, "%02d.%02d.%04lld %02d:%02d:%02d", c.day, c.month,
                      static_cast<long long>(c.year), c.hour, c.minute, c.second);
    else
        std::snprintf(buf, sizeof buf, "%02d.%02d.%04lld %02d:%02d", c.day, c.month,
                      static_cast<long long>(c.year), c.hour, c.minute);
    return buf;
}

}  // namespace vuko
