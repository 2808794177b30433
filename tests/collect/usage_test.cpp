/*
 * Checks the path from raw adapter byte counters to stored usage. bytesMoved compares new readings
 * with the remembered ones, and its result goes to addMoved for totals since the start or to
 * addUsage, which spreads it over local calendar days. The comparison must come before
 * rememberReadings replaces the old readings. usageStart chooses the start of the interval given
 * to addUsage, so that a changed wall clock does not spread one pass over days that did not
 * happen.
 */
#include "collect/usage.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vuko {
namespace {

constexpr int32_t kIstanbul = 3 * 3600;

// The civil fields are local to the offset, so the same fields with offset 0 name an instant three
// hours later than with the default.
ZonedTime at(int64_t y, int m, int d, int hh, int mm, int ss, int32_t offset = kIstanbul,
             int32_t nanos = 0) {
    return ZonedTime::fromCivil(CivilTime{y, m, d, hh, mm, ss, nanos}, offset);
}

Adapter counters(const char* name, uint64_t in, uint64_t out) {
    Adapter a;
    a.Name = name;
    a.InBytes = in;
    a.OutBytes = out;
    return a;
}

uint64_t receivedTotal(const TrafficUsage& u) {
    uint64_t sum = 0;
    for (const UsageDay& d : u.Days)
        for (const AdapterUsage& a : d.Adapters) sum += a.Received;
    return sum;
}

// The two directions are judged separately: wifi received fell from 9000 to 10 and counts 0, while
// sent still counts 9100 - 9000. The "new" adapter has nothing to subtract from, so its counter is
// not taken as traffic.
TEST(BytesMoved, CountsOnlyAdaptersWithAPreviousReadingAndNeverBackwards) {
    const PreviousReadings before =
        rememberReadings({counters("eth0", 1000, 500), counters("wifi", 9000, 9000)});
    const std::vector<AdapterUsage> moved = bytesMoved(
        {counters("eth0", 1600, 700), counters("wifi", 10, 9100), counters("new", 5, 5)}, before);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0].Name, "eth0");
    EXPECT_EQ(moved[0].Received, 600u);
    EXPECT_EQ(moved[0].Sent, 200u);
    // A counter that went back (reset, driver reload) adds nothing.
    EXPECT_EQ(moved[1].Name, "wifi");
    EXPECT_EQ(moved[1].Received, 0u);
    EXPECT_EQ(moved[1].Sent, 100u);
}

TEST(BytesMoved, NothingMovedGivesNoEntry) {
    const PreviousReadings before = rememberReadings({counters("eth0", 1000, 500)});
    EXPECT_TRUE(bytesMoved({counters("eth0", 1000, 500)}, before).empty());
    // Both counters went back, so both differences are 0 and the adapter is left out altogether.
    EXPECT_TRUE(bytesMoved({counters("eth0", 10, 5)}, before).empty());
}

TEST(AddMoved, TotalsSinceStartNeverGoBackWhenAnAdapterRestarts) {
    std::vector<AdapterUsage> totals;
    PreviousReadings previous = rememberReadings({counters("eth0", 1000, 500)});
    // The adapter restarts between the second and third readings: its
    // counters start again from nearly zero.
    const std::vector<Adapter> readings[] = {{counters("eth0", 1600, 700), counters("wifi", 1, 1)},
                                             {counters("eth0", 40, 30), counters("wifi", 11, 6)},
                                             {counters("eth0", 90, 70), counters("wifi", 21, 6)}};
    // The first pass adds 1600 - 1000, the restart adds nothing, and the third adds 90 - 40.
    const uint64_t receivedAfter[] = {600, 600, 650};
    for (size_t i = 0; i < std::size(readings); ++i) {
        addMoved(totals, bytesMoved(readings[i], previous));
        // The low reading after the restart has to replace the old one; compared with 1600, later
        // traffic would go uncounted until the counter passed it.
        previous = rememberReadings(readings[i]);
        ASSERT_FALSE(totals.empty());
        EXPECT_EQ(totals[0].Name, "eth0");
        EXPECT_EQ(totals[0].Received, receivedAfter[i]) << i;
    }
    EXPECT_EQ(totals[0].Sent, 200u + 40u);
    // The first wifi reading only sets its base, so it counts from the second: 10 + 10 received
    // and 5 + 0 sent.
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[1].Received, 20u);
    EXPECT_EQ(totals[1].Sent, 5u);
}

TEST(AddMoved, SaturatesAndStaysBounded) {
    std::vector<AdapterUsage> totals = {{"eth0", std::numeric_limits<uint64_t>::max() - 1, 0}};
    addMoved(totals, {{"eth0", 5, 1}});
    EXPECT_EQ(totals[0].Received, std::numeric_limits<uint64_t>::max());
    for (int i = 0; i < 100; ++i) addMoved(totals, {{"if" + std::to_string(i), 1, 0}});
    EXPECT_EQ(totals.size(), kUsageAdapterLimit);
    uint64_t sum = 0;
    // With saturating addition the sum reaches the maximum only if the bytes of eth0 are still
    // held after the list has filled up.
    for (const AdapterUsage& a : totals) sum = addBytes(sum, a.Received);
    EXPECT_EQ(sum, std::numeric_limits<uint64_t>::max());
}

TEST(AddUsage, APassWithinOneDayGoesToThatDay) {
    TrafficUsage u;
    addUsage(u, {{"eth0", 1000, 10}}, at(2026, 12, 14, 10, 0, 0), at(2026, 12, 14, 10, 0, 4));
    // This pass starts where the first one ended and falls on the same date, so eth0 grows in the
    // existing day, 1000 + 500, and no second day appears.
    addUsage(u, {{"eth0", 500, 5}, {"wifi", 7, 0}}, at(2026, 12, 14, 10, 0, 4),
             at(2026, 12, 14, 10, 0, 8));
    ASSERT_EQ(u.Days.size(), 1u);
    EXPECT_EQ(u.Days[0].Date, "2026-12-14");
    EXPECT_EQ(dayTotals(u, "2026-12-14", "eth0").Received, 1500u);
    EXPECT_EQ(dayTotals(u, "2026-12-14", "eth0").Sent, 15u);
    EXPECT_EQ(dayTotals(u, "2026-12-14", "wifi").Received, 7u);
}

TEST(AddUsage, APassAcrossLocalMidnightIsSplitByTime) {
    // 23:59:58 to 00:00:02 local: two seconds on each side of midnight.
    TrafficUsage u;
    addUsage(u, {{"eth0", 1000, 401}}, at(2026, 12, 14, 23, 59, 58), at(2026, 12, 15, 0, 0, 2));
    ASSERT_EQ(u.Days.size(), 2u);
    EXPECT_EQ(dayTotals(u, "2026-12-14", "eth0").Received, 500u);
    EXPECT_EQ(dayTotals(u, "2026-12-15", "eth0").Received, 500u);
    // The odd byte goes to the newer day: nothing is lost to rounding.
    EXPECT_EQ(dayTotals(u, "2026-12-14", "eth0").Sent + dayTotals(u, "2026-12-15", "eth0").Sent, 401u);
}

TEST(AddUsage, TheBoundaryIsLocalMidnightNotUTC) {
    // The same instants seen from UTC: both in one day.
    TrafficUsage utc;
    // 20:59:58 UTC is 23:59:58 at three hours east, so these are the instants of the previous
    // test, yet no midnight lies between them here.
    addUsage(utc, {{"eth0", 1000, 0}}, at(2026, 12, 14, 20, 59, 58, 0), at(2026, 12, 14, 21, 0, 2, 0));
    ASSERT_EQ(utc.Days.size(), 1u);
    EXPECT_EQ(utc.Days[0].Date, "2026-12-14");
}

TEST(AddUsage, AClockThatWentBackAddsEverythingToTheNewDayAndRemovesNothing) {
    TrafficUsage u;
    addUsage(u, {{"eth0", 1000, 0}}, at(2026, 12, 15, 0, 0, 0), at(2026, 12, 15, 0, 0, 4));
    // The end lies before the start, so there is no span to divide and the whole 300 goes to the
    // date of the end.
    addUsage(u, {{"eth0", 300, 0}}, at(2026, 12, 15, 0, 0, 4), at(2026, 12, 14, 23, 0, 0));
    EXPECT_EQ(dayTotals(u, "2026-12-15", "eth0").Received, 1000u);
    EXPECT_EQ(dayTotals(u, "2026-12-14", "eth0").Received, 300u);
    EXPECT_EQ(receivedTotal(u), 1300u);
}

// The span is 72 hours at 100000 bytes an hour, plus one byte. Each earlier day gets its share
// rounded down, and the last day takes what is left, 1200001.
TEST(AddUsage, ALongGapIsSplitOverTheDaysItSpansWithoutLoss) {
    TrafficUsage u;
    // 12:00 on day 1 to 12:00 on day 4: 12 h, 24 h, 24 h, 12 h.
    addUsage(u, {{"eth0", 7200001, 0}}, at(2026, 1, 1, 12, 0, 0), at(2026, 1, 4, 12, 0, 0));
    ASSERT_EQ(u.Days.size(), 4u);
    EXPECT_EQ(dayTotals(u, "2026-01-01", "eth0").Received, 1200000u);
    EXPECT_EQ(dayTotals(u, "2026-01-02", "eth0").Received, 2400000u);
    EXPECT_EQ(dayTotals(u, "2026-01-03", "eth0").Received, 2400000u);
    EXPECT_EQ(dayTotals(u, "2026-01-04", "eth0").Received, 1200001u);
    // Longer than the days kept: everything on the last day.
    TrafficUsage v;
    // Six years exceed the 400 days kept, and dividing by time would give bytes to days that are
    // dropped at once.
    addUsage(v, {{"eth0", 99, 0}}, at(2020, 1, 1, 0, 0, 0), at(2026, 1, 1, 0, 0, 1));
    ASSERT_EQ(v.Days.size(), 1u);
    EXPECT_EQ(dayTotals(v, "2026-01-01", "eth0").Received, 99u);
}

// Half of the odd maximum rounds down for the 14th, and the 15th gets one byte more. Multiplying
// the count by a time in 64 bits would overflow here, so the split has to avoid that as well as
// the final sum.
TEST(AddUsage, HugeCountsSaturateInsteadOfWrapping) {
    TrafficUsage u;
    const uint64_t max = std::numeric_limits<uint64_t>::max();
    addUsage(u, {{"eth0", max, max}}, at(2026, 12, 14, 23, 59, 58), at(2026, 12, 15, 0, 0, 2));
    addUsage(u, {{"eth0", max, 1}}, at(2026, 12, 15, 0, 0, 2), at(2026, 12, 15, 0, 0, 6));
    EXPECT_EQ(dayTotals(u, "2026-12-15", "eth0").Received, max);
    EXPECT_EQ(dayTotals(u, "2026-12-14", "eth0").Received, max / 2);
}

// Each pass covers four seconds before noon, well away from midnight, so it makes exactly one day.
// The 401st day pushes out 2025-01-01.
TEST(AddUsage, Keeps400NewestDays) {
    TrafficUsage u;
    const ZonedTime first = at(2025, 1, 1, 12, 0, 0);
    for (int i = 0; i < 401; ++i) {
        const ZonedTime t = ZonedTime::fromUnixNanos(first.unixNanos() + int64_t{i} * 86400 * 1000000000,
                                                     kIstanbul);
        const ZonedTime s = ZonedTime::fromUnixNanos(t.unixNanos() - 4000000000LL, kIstanbul);
        addUsage(u, {{"eth0", 1, 1}}, s, t);
    }
    ASSERT_EQ(u.Days.size(), kUsageDayLimit);
    EXPECT_EQ(u.Days.front().Date, "2025-01-02");
    EXPECT_EQ(u.Days.back().Date, "2026-02-05");
}

// What counts is how far the wall time exceeds the steady time: 120 seconds is still accepted, 121
// is a clock change. A clock set back keeps its start, because addUsage handles an end before the
// start.
TEST(UsageStart, AWallClockFarAheadOfTheSteadyClockIsAClockChange) {
    using std::chrono::hours;
    using std::chrono::minutes;
    using std::chrono::seconds;
    const ZonedTime from = at(2026, 12, 14, 10, 0, 0);
    const auto after = [&](std::chrono::nanoseconds d) {
        return ZonedTime::fromUnixNanos(from.unixNanos() + d.count(), kIstanbul);
    };
    const struct {
        const char* name;
        std::chrono::nanoseconds wall, steady;
        bool fromEnd;  // all bytes on the day of the end
    } cases[] = {
        {"a usual pass", seconds(4), seconds(4), false},
        {"a slow pass", seconds(12), seconds(12), false},
        {"clock set 90 days forward", hours(24 * 90) + seconds(4), seconds(4), true},
        {"clock set forward just 2 minutes", minutes(2) + seconds(4), seconds(4), false},
        {"clock set forward 2 minutes and a second", minutes(2) + seconds(5), seconds(4), true},
        {"sleep or hibernation: 8 hours on both clocks", hours(8), hours(8), false},
        {"a long gap with a slightly fast wall clock", hours(8) + minutes(1), hours(8), false},
        {"clock set forward during a sleep", hours(11), hours(8), true},
        {"clock set back within a pass", seconds(-3600), seconds(4), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ZonedTime to = after(c.wall);
        const ZonedTime start = usageStart(from, to, c.steady);
        // Returning the end as the start leaves an empty span, which makes addUsage put the bytes
        // on the last day.
        EXPECT_TRUE(start.sameInstant(c.fromEnd ? to : from));
    }
}

// Taken at face value, this interval would spread the bytes over 91 calendar dates, though only
// four seconds really passed.
TEST(UsageStart, NinetyDaysForwardPutsThePassOnTodayOnly) {
    const ZonedTime from = at(2026, 12, 14, 10, 0, 0);
    const ZonedTime to = ZonedTime::fromUnixNanos(
        from.unixNanos() + (int64_t{90} * 86400 + 4) * 1000000000, kIstanbul);
    TrafficUsage u;
    addUsage(u, {{"eth0", 900000000, 0}}, usageStart(from, to, std::chrono::seconds(4)), to);
    ASSERT_EQ(u.Days.size(), 1u);
    EXPECT_EQ(u.Days[0].Date, usageDate(to));
    EXPECT_EQ(u.Days[0].Adapters.at(0).Received, 900000000u);
}

}  // namespace
}  // namespace vuko
