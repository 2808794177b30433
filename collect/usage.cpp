/*
 * Turns adapter counters into bytes moved and books them to local calendar days. bytesMoved takes
 * the differences between two readings; addMoved adds such a list to running totals, while
 * addUsage splits it over days by time, from the start that usageStart picks. Time arithmetic runs
 * in 128-bit nanoseconds.
 */
#include "collect/usage.hpp"

#include <algorithm>

namespace vuko {

namespace {

using Nanos = __int128;
constexpr int64_t kDaySeconds = 86400;
constexpr Nanos kSecond = 1000000000;

// Rounds down where C++ division truncates toward zero, so instants before 1970 get the right day:
// one second before the epoch is day -1, not 0.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

Nanos instant(const ZonedTime& t) { return Nanos(t.unixSeconds) * kSecond + t.nanos; }

// Days since 1970 of the local date of t, with the offset given.
int64_t localDay(const ZonedTime& t, int32_t offset) {
    return floorDiv(t.unixSeconds + offset, kDaySeconds);
}

// value * part / whole, without overflow for any uint64.
uint64_t share(uint64_t value, Nanos part, Nanos whole) {
    return static_cast<uint64_t>(static_cast<Nanos>(value) * part / whole);
}

}  // namespace

std::vector<AdapterUsage> bytesMoved(const std::vector<Adapter>& now,
                                     const PreviousReadings& previous) {
    std::vector<AdapterUsage> moved;
    for (const Adapter& a : now) {
        const auto found = previous.find(a.Name);
        if (found == previous.end()) continue;
        const Adapter& before = found->second;
        const uint64_t received = a.InBytes >= before.InBytes ? a.InBytes - before.InBytes : 0;
        const uint64_t sent = a.OutBytes >= before.OutBytes ? a.OutBytes - before.OutBytes : 0;
        if (received != 0 || sent != 0) moved.push_back({a.Name, received, sent});
    }
    return moved;
}

void addMoved(std::vector<AdapterUsage>& totals, const std::vector<AdapterUsage>& moved) {
    for (const AdapterUsage& m : moved) {
        auto found = std::find_if(totals.begin(), totals.end(),
                                  [&](const AdapterUsage& t) { return t.Name == m.Name; });
        if (found == totals.end()) {
            totals.push_back(m);
            continue;
        }
        found->Received = addBytes(found->Received, m.Received);
        found->Sent = addBytes(found->Sent, m.Sent);
    }
    // Checked once after the loop, so the list can exceed the limit while entries are being added.
    if (totals.size() > kUsageAdapterLimit) (void)mergeAdapters(totals);
}

ZonedTime usageStart(const ZonedTime& from, const ZonedTime& to, std::chrono::nanoseconds steady) {
    const Nanos wall = instant(to) - instant(from);
    const Nanos tolerance = std::chrono::duration_cast<std::chrono::nanoseconds>(kClockJumpTolerance).count();
    // An hour on the wall clock against five steady seconds returns to. A clock set back makes the
    // difference negative and keeps from, which addUsage then handles itself.
    return wall - Nanos(steady.count()) > tolerance ? to : from;
}

void addUsage(TrafficUsage& usage, const std::vector<AdapterUsage>& moved, const ZonedTime& from,
              const ZonedTime& to) {
    if (moved.empty()) return;
    // Day boundaries in the offset of the newer reading.
    const int32_t offset = to.offsetSeconds;
    const int64_t lastDay = localDay(to, offset);
    const Nanos start = instant(from), end = instant(to);
    int64_t firstDay = localDay(from, offset);
    // With a single day the loop never calls share, so an empty or negative interval is never
    // divided by.
    if (from.isZero() || end <= start || firstDay >= lastDay ||
        lastDay - firstDay >= static_cast<int64_t>(kUsageDayLimit))
        firstDay = lastDay;

    for (const AdapterUsage& m : moved) {
        uint64_t receivedLeft = m.Received, sentLeft = m.Sent;
        for (int64_t day = firstDay; day <= lastDay; ++day) {
            uint64_t received = receivedLeft, sent = sentLeft;
            // The last day takes what is left rather than its own share, so rounding down loses no
            // byte: 100 bytes moved from 23:50 to 00:20 become 33 before midnight and 67 after.
            if (day != lastDay) {
                // Local midnight as a UTC instant: at offset +10800, day 1 starts at second 75600.
                const Nanos dayStart = (Nanos(day) * kDaySeconds - offset) * kSecond;
                const Nanos dayEnd = dayStart + Nanos(kDaySeconds) * kSecond;
                const Nanos part = std::min(end, dayEnd) - std::max(start, dayStart);
                received = share(m.Received, part, end - start);
                sent = share(m.Sent, part, end - start);
            }
            receivedLeft -= received;
            sentLeft -= sent;
            if (received != 0 || sent != 0)
                addToDay(usage, usageDateOfDay(day), AdapterUsage{m.Name, received, sent});
        }
    }
}

}  // namespace vuko
