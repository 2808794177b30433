/*
 * Checks the rules for the daily traffic record: which texts count as dates, how bad or repeated
 * days are tidied, and how a new amount is added to a day. A TrafficUsage holds days in date
 * order, and each day holds adapters with byte counts. The tests build such a record by hand or
 * through addToDay, then read it back with the find helper. mergeAdapters is tested on plain lists
 * and again through addToDay, since a day keeps a limited number of adapter names and the rest
 * share one entry.
 */
#include "core/usage.hpp"

#include <gtest/gtest.h>

namespace vuko {
namespace {

ZonedTime at(int64_t y, int m, int d, int hh, int mm, int ss, int32_t offset) {
    return ZonedTime::fromCivil(CivilTime{y, m, d, hh, mm, ss, 0}, offset);
}

// Returns a pointer into u, so it holds only until u.Days or its adapters change. A missing day
// and a missing name both give nullptr.
const AdapterUsage* find(const TrafficUsage& u, std::string_view date, std::string_view name) {
    for (const UsageDay& d : u.Days)
        if (d.Date == date)
            for (const AdapterUsage& a : d.Adapters)
                if (a.Name == name) return &a;
    return nullptr;
}

TEST(UsageDate, IsTheLocalDateOfTheTimesOwnOffset) {
    // 21:30 UTC on 5 March is already 6 March in Istanbul.
    EXPECT_EQ(usageDate(at(2025, 3, 5, 21, 30, 0, 0)), "2025-03-05");
    // 00:30 at an offset of 10800 seconds is the same instant as 21:30 UTC above, yet the date
    // differs: the offset stored in the time decides the day.
    EXPECT_EQ(usageDate(at(2025, 3, 6, 0, 30, 0, 3 * 3600)), "2025-03-06");
    EXPECT_EQ(usageDate(at(1969, 12, 31, 23, 59, 59, 0)), "1969-12-31");
}

TEST(UsageDate, ValidDates) {
    for (const char* good : {"2026-12-14", "2024-02-29", "0001-01-01", "9999-12-31"})
        EXPECT_TRUE(validUsageDate(good)) << good;
    for (const char* bad : {"", "2026-13-01", "2025-02-29", "2026-12-32", "2026-00-10", "2026-1-14",
                            "2026/12/14", "26-12-14xx", "2026-12-1a", "2026-12-14T00:00"})
        EXPECT_FALSE(validUsageDate(bad)) << bad;
}

TEST(TidyUsage, LeavesOutBadDatesMergesDuplicatesAndSorts) {
    TrafficUsage u;
    u.Days = {{"2026-12-14", {{"eth0", 10, 1}}},
              {"not a date", {{"eth0", 99, 99}}},
              {"2026-12-13", {{"eth0", 5, 5}, {"eth0", 1, 1}}},
              {"2026-12-14", {{"wifi", 3, 3}, {"eth0", 2, 2}}},
              {"2026-02-30", {{"eth0", 99, 99}}}};
    // The result counts the two entries with impossible dates, not the repeated day or adapter
    // that was merged.
    EXPECT_EQ(tidyUsage(u), 2u);
    ASSERT_EQ(u.Days.size(), 2u);
    EXPECT_EQ(u.Days[0].Date, "2026-12-13");
    ASSERT_EQ(u.Days[0].Adapters.size(), 1u);
    EXPECT_EQ(u.Days[0].Adapters[0].Received, 6u);
    // 10 from the first entry for this day plus 2 from the second one.
    EXPECT_EQ(find(u, "2026-12-14", "eth0")->Received, 12u);
    EXPECT_EQ(find(u, "2026-12-14", "wifi")->Sent, 3u);
}

TEST(AddToDay, KeepsDateOrderAndTheNewest400Days) {
    TrafficUsage u;
    addToDay(u, "2026-12-14", {"eth0", 1, 2});
    addToDay(u, "2026-12-12", {"eth0", 1, 0});
    addToDay(u, "2026-12-14", {"eth0", 1, 2});
    ASSERT_EQ(u.Days.size(), 2u);
    EXPECT_EQ(u.Days[0].Date, "2026-12-12");
    EXPECT_EQ(find(u, "2026-12-14", "eth0")->Sent, 4u);
    // These 401 days all fall before the two stored December days, so each is inserted ahead of
    // them and the oldest are trimmed from the front.
    for (int64_t day = 0; day < 401; ++day) addToDay(u, usageDateOfDay(20000 + day), {"eth0", 1, 1});
    // 403 days in all: the three oldest go, the two newest stay.
    ASSERT_EQ(u.Days.size(), kUsageDayLimit);
    EXPECT_EQ(u.Days.front().Date, usageDateOfDay(20003));
    EXPECT_EQ(u.Days.back().Date, "2026-12-14");
}

uint64_t dayTotal(const std::vector<AdapterUsage>& adapters) {
    uint64_t sum = 0;
    for (const AdapterUsage& a : adapters) sum += a.Received + a.Sent;
    return sum;
}

// When more names than the limit remain after adding up duplicates, limit - 1 names stay and the
// rest share one entry placed last. With limit 3 and totals 9, 1, 5, 2, the names with 9 and 5
// stay and 1 + 2 are folded, so the result is 2.
TEST(MergeAdapters, OneEntryPerNameThenTheLargestKeepTheirNames) {
    const struct {
        const char* name;
        std::vector<AdapterUsage> in;
        size_t limit;
        std::vector<std::string> kept;  // in order
        size_t folded;
    } cases[] = {
        {"duplicates added", {{"a", 1, 1}, {"b", 2, 0}, {"a", 3, 0}}, 4, {"a", "b"}, 0},
        {"at the limit", {{"a", 1, 0}, {"b", 2, 0}, {"c", 3, 0}}, 3, {"a", "b", "c"}, 0},
        {"past it: the smallest go", {{"a", 9, 0}, {"b", 1, 0}, {"c", 5, 0}, {"d", 2, 0}}, 3,
         {"a", "c", std::string(kOtherAdapters)}, 2},
        {"duplicates count together", {{"x", 5, 0}, {"y", 6, 0}, {"x", 5, 0}, {"z", 1, 0}}, 2,
         {"x", std::string(kOtherAdapters)}, 2},
        {"equal totals: the earlier stays", {{"p", 1, 0}, {"q", 1, 0}, {"r", 1, 0}}, 2,
         {"p", std::string(kOtherAdapters)}, 2},
        {"an existing other entry takes the rest", {{std::string(kOtherAdapters), 100, 0}, {"m", 3, 0},
                                                      {"n", 4, 0}, {"o", 1, 0}}, 3,
         {"m", "n", std::string(kOtherAdapters)}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // mergeAdapters changes its argument, so it works on a copy and c.in stays available for
        // comparing the totals.
        std::vector<AdapterUsage> adapters = c.in;
        EXPECT_EQ(mergeAdapters(adapters, c.limit), c.folded);
        std::vector<std::string> kept;
        for (const AdapterUsage& a : adapters) kept.push_back(a.Name);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(dayTotal(adapters), dayTotal(c.in)) << "no byte lost";
    }
}

TEST(AddToDay, ANewNamePastTheLimitAddsToTheOtherEntry) {
    TrafficUsage u;
    for (size_t i = 0; i < kUsageAdapterLimit; ++i)
        addToDay(u, "2026-12-14", {"Ağ " + std::to_string(i), 100 + i, 0});
    // This total of 8 and the 100 of "Ağ 0" are the two smallest, so both are folded: one name
    // more than the limit needs two folded to make room for the shared entry.
    addToDay(u, "2026-12-14", {"VPN 1", 7, 1});
    addToDay(u, "2026-12-14", {"VPN 2", 3, 0});
    addToDay(u, "2026-12-14", {"Ağ 5", 1, 0});
    const std::vector<AdapterUsage>& day = u.Days.at(0).Adapters;
    ASSERT_EQ(day.size(), kUsageAdapterLimit);
    // The smallest entry ("Ağ 0") became the other entry, and took both VPNs.
    EXPECT_EQ(find(u, "2026-12-14", "Ağ 0"), nullptr);
    EXPECT_EQ(find(u, "2026-12-14", kOtherAdapters)->Received, 100u + 7 + 3);
    EXPECT_EQ(find(u, "2026-12-14", "Ağ 5")->Received, 106u);
    EXPECT_EQ(dayTotals(u, "2026-12-14", "").Sent, 1u);
}

TEST(MergeAdapters, TheOlderNameOfTheFoldedAdaptersJoinsTheCurrentOne) {
    EXPECT_EQ(kOtherAdapters, "(diğer adaptörler)");
    std::vector<AdapterUsage> adapters = {{"(diğer bağdaştırıcılar)", 5, 1}, {"Ethernet", 9, 9},
                                          {std::string(kOtherAdapters), 3, 2}};
    // Nothing is folded for lack of room, so the result is 0 although three entries became two.
    // Their shared entry keeps the first position, with 5 + 3 received and 1 + 2 sent.
    EXPECT_EQ(mergeAdapters(adapters), 0u);
    ASSERT_EQ(adapters.size(), 2u);
    EXPECT_EQ(adapters[0].Name, kOtherAdapters);
    EXPECT_EQ(adapters[0].Received, 8u);
    EXPECT_EQ(adapters[0].Sent, 3u);
}

}  // namespace
}  // namespace vuko
