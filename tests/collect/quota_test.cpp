/*
 * Checks the data quota arithmetic and its warnings against literal dates and byte counts, so no
 * result depends on the day of the run. The path under test goes from a day and a start day to a
 * cycle, from recorded usage and a moment to the status of that cycle, and from the status to at
 * most one warning. What was already warned about is kept in a QuotaWarnings object that the
 * caller passes back in, so the order of the readings in a warning test matters. The later tests
 * cover correction of settings, size texts and form input, which need no such history.
 */
#include "collect/quota.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "core/usage_json.hpp"

namespace vuko {
namespace {

// UTC+3 in seconds. A fixed offset keeps the civil dates and the fractions of a day the same on a
// machine in another time zone.
constexpr int32_t kIstanbul = 3 * 3600;
constexpr uint64_t kGiB = uint64_t{1} << 30;

int64_t day(int64_t y, int m, int d) { return daysFromCivil(y, m, d); }

ZonedTime at(int64_t y, int m, int d, int hh = 12, int mm = 0) {
    return ZonedTime::fromCivil(CivilTime{y, m, d, hh, mm, 0, 0}, kIstanbul);
}

// Each row's bytes are split over the two counters of AdapterUsage. The second takes the
// remainder, so an odd count such as 5 becomes 2 and 3 and the sum stays exact.
TrafficUsage usageOn(std::initializer_list<std::tuple<const char*, const char*, uint64_t>> rows) {
    TrafficUsage u;
    for (const auto& [date, adapter, bytes] : rows) addToDay(u, date, AdapterUsage{adapter, bytes / 2, bytes - bytes / 2});
    return u;
}

// The end of a cycle is exclusive: it is the first day of the next one. With start day 15, 14
// December still belongs to the cycle from 15 November, while 15 December opens a new one. The
// cases sit on both sides of such edges, including the change of year and 29 February.
TEST(QuotaCycle, StartsOnTheChosenDayAcrossMonthAndYearEnds) {
    struct Case {
        int64_t today;
        int startDay;
        int64_t start, end;
    } cases[] = {
        {day(2026, 12, 14), 1, day(2026, 12, 1), day(2027, 1, 1)},
        {day(2026, 12, 1), 1, day(2026, 12, 1), day(2027, 1, 1)},
        {day(2026, 12, 31), 1, day(2026, 12, 1), day(2027, 1, 1)},
        {day(2026, 12, 14), 15, day(2026, 11, 15), day(2026, 12, 15)},
        {day(2026, 12, 15), 15, day(2026, 12, 15), day(2027, 1, 15)},
        {day(2027, 1, 14), 15, day(2026, 12, 15), day(2027, 1, 15)},
        {day(2026, 2, 27), 28, day(2026, 1, 28), day(2026, 2, 28)},
        {day(2026, 2, 28), 28, day(2026, 2, 28), day(2026, 3, 28)},
        {day(2026, 3, 1), 28, day(2026, 2, 28), day(2026, 3, 28)},
        {day(2028, 2, 29), 28, day(2028, 2, 28), day(2028, 3, 28)},  // leap year
        {day(2028, 2, 29), 1, day(2028, 2, 1), day(2028, 3, 1)},
        {day(2028, 3, 10), 15, day(2028, 2, 15), day(2028, 3, 15)},
    };
    for (const Case& c : cases) {
        const QuotaCycle cycle = quotaCycle(c.today, c.startDay);
        EXPECT_EQ(cycle.start, c.start) << usageDateOfDay(c.today) << " start day " << c.startDay;
        EXPECT_EQ(cycle.end, c.end) << usageDateOfDay(c.today) << " start day " << c.startDay;
    }
    EXPECT_EQ(quotaCycle(day(2028, 2, 20), 15).days(), 29);  // 15 Feb to 15 Mar of a leap year
    EXPECT_EQ(quotaCycle(day(2026, 2, 20), 15).days(), 28);
}

// A limit of 0 means that no quota is set, so the result is empty even though there is usage in
// the cycle.
TEST(QuotaStatus, NoneWithoutALimit) {
    EXPECT_FALSE(quotaStatus(usageOn({{"2026-12-14", "eth0", 5 * kGiB}}), QuotaSettings{0, 1, ""}, at(2026, 12, 14)));
}

TEST(QuotaStatus, UsedLeftPerDayAndEstimate) {
    struct Case {
        const char* what;
        ZonedTime now;
        int startDay;
        uint64_t used, left, perDay;
        int64_t dayOfCycle, daysLeft;
        std::optional<double> estimate;
    };
    // 10 GB before the 1st (not counted), 6 GB on the 1st, 3 GB on the 10th, 1 GB on the 31st.
    const TrafficUsage u = usageOn({{"2026-11-30", "eth0", 10 * kGiB},
                                    {"2026-12-01", "eth0", 6 * kGiB},
                                    {"2026-12-10", "eth0", 3 * kGiB},
                                    {"2026-12-31", "eth0", 1 * kGiB}});
    // The same 20 as in the settings below, in bytes: a quota gigabyte is 2^30 bytes.
    const uint64_t limit = 20 * kGiB;
    // Today counts as a day left, so the 10th of a 31-day cycle has 31 - 10 + 1 = 22 days, and the
    // last day has 1, which keeps the per-day division away from zero. On 20 January with start
    // day 15 the cycle ends on 15 February: day 6, 26 days left. Its estimate is 0.0 rather than
    // empty, since enough time has passed to make one.
    const Case cases[] = {
        {"day one: no estimate yet", at(2026, 12, 1, 6), 1, 6 * kGiB, 14 * kGiB, 14 * kGiB / 31, 1, 31, std::nullopt},
        // 9.5 days elapsed at noon of the 10th: 9 GB / 9.5 × 31
        {"mid cycle", at(2026, 12, 10, 12), 1, 9 * kGiB, 11 * kGiB, 11 * kGiB / 22, 10, 22,
         9.0 * kGiB / 9.5 * 31},
        {"last day counts as one", at(2026, 12, 31, 18), 1, 10 * kGiB, 10 * kGiB, 10 * kGiB, 31, 1,
         10.0 * kGiB / 30.75 * 31},
        {"cycle with no use", at(2027, 1, 20, 0), 15, 0, limit, limit / 26, 6, 26, 0.0},
    };
    for (const Case& c : cases) {
        const auto s = quotaStatus(u, QuotaSettings{20, c.startDay, ""}, c.now);
        ASSERT_TRUE(s) << c.what;
        EXPECT_EQ(s->limit, limit) << c.what;
        EXPECT_EQ(s->used, c.used) << c.what;
        EXPECT_EQ(s->left, c.left) << c.what;
        EXPECT_EQ(s->perDay, c.perDay) << c.what;
        EXPECT_EQ(s->dayOfCycle, c.dayOfCycle) << c.what;
        EXPECT_EQ(s->daysLeft, c.daysLeft) << c.what;
        // Stops the test on a mismatch, so the dereference below can't touch an empty estimate.
        ASSERT_EQ(s->estimate.has_value(), c.estimate.has_value()) << c.what;
        if (c.estimate) {
            // Within one byte, because the order of the floating-point operations may change the
            // last digits.
            EXPECT_NEAR(*s->estimate, *c.estimate, 1.0) << c.what;
        }
    }
}

// With 8 GB used of 4 GB, the unsigned remainder must stop at 0 instead of wrapping round to a
// huge number. The fraction isn't capped and gives 8 / 4 = 2.
TEST(QuotaStatus, OverTheLimitLeavesNothingAndAnAdapterQuotaCountsOnlyThatAdapter) {
    const TrafficUsage u = usageOn({{"2026-12-02", "Wi-Fi", 3 * kGiB}, {"2026-12-02", "Ethernet", 5 * kGiB}});
    const auto all = quotaStatus(u, QuotaSettings{4, 1, ""}, at(2026, 12, 3));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->used, 8 * kGiB);
    EXPECT_EQ(all->left, 0u);
    EXPECT_EQ(all->perDay, 0u);
    EXPECT_DOUBLE_EQ(all->fraction(), 2.0);
    const auto wifi = quotaStatus(u, QuotaSettings{4, 1, "Wi-Fi"}, at(2026, 12, 3));
    ASSERT_TRUE(wifi);
    EXPECT_EQ(wifi->used, 3 * kGiB);
    EXPECT_EQ(wifi->left, 1 * kGiB);
}

// A USB modem or a phone's tethering often comes back under another name
// ("Ethernet 3"): the quota of the old name then counts nothing, and says so.
TEST(QuotaStatus, AnAdapterQuotaTellsWhetherItsAdapterWasSeenInTheCycle) {
    const TrafficUsage u = usageOn({{"2026-11-20", "Ethernet 2", 2 * kGiB},
                                    {"2026-12-02", "Ethernet 3", 1 * kGiB},
                                    {"2026-12-02", "Wi-Fi", 3 * kGiB}});
    // Names are compared whole: "Ethernet" begins two of the recorded names and still counts as
    // not seen.
    const struct {
        const char* adapter;
        bool seen;
    } cases[] = {
        {"", true},             // all adapters
        {"Wi-Fi", true},
        {"Ethernet 2", false},  // only in the cycle before
        {"Ethernet", false},    // never
    };
    for (const auto& c : cases) {
        const auto s = quotaStatus(u, QuotaSettings{4, 1, c.adapter}, at(2026, 12, 3));
        ASSERT_TRUE(s) << c.adapter;
        EXPECT_EQ(s->adapterSeen, c.seen) << c.adapter;
    }
}

// Feeds successive readings of one cycle; returns the kinds raised.
std::vector<QuotaWarning> warningsFor(const std::vector<std::pair<ZonedTime, uint64_t>>& readings,
                                      const QuotaSettings& q, QuotaWarnings& given) {
    // The limit in q must be above 0, since the status is dereferenced without a check. Usage is
    // built anew for each reading, so a reading is the total so far in the cycle and not an
    // addition to the one before.
    std::vector<QuotaWarning> raised;
    for (const auto& [now, usedToday] : readings) {
        const auto s = quotaStatus(usageOn({{usageDate(now).c_str(), "eth0", usedToday}}), q, now);
        if (auto b = quotaBalloon(*s, q, given)) raised.push_back(b->kind);
    }
    return raised;
}

TEST(QuotaBalloon, EachWarningOncePerCycleAndOnlyTheFullOneWhenAPassCrossesBoth) {
    // With a limit of 10 GB, 7 gives nothing, 8 reaches 80 % and 10 reaches 100 %. The readings of
    // 9 and 11 lie past a threshold already warned about and stay silent. All are on the first
    // day, where no estimate exists that could raise the heading warning.
    const QuotaSettings q{10, 1, ""};
    QuotaWarnings given;
    EXPECT_EQ(warningsFor({{at(2026, 12, 1), 7 * kGiB},
                           {at(2026, 12, 1, 13), 8 * kGiB},
                           {at(2026, 12, 1, 14), 9 * kGiB},
                           {at(2026, 12, 1, 15), 10 * kGiB},
                           {at(2026, 12, 1, 16), 11 * kGiB}},
                          q, given),
              (std::vector<QuotaWarning>{QuotaWarning::Near, QuotaWarning::Reached}));

    // The state as a restart reads it back gives nothing again.
    QuotaWarnings restored = given;
    EXPECT_TRUE(warningsFor({{at(2026, 12, 2), 12 * kGiB}}, q, restored).empty());

    // One step from 10 % to 100 % passes both thresholds. Only the stronger warning is raised, but
    // the weaker one is marked as given too, or the next pass would raise it late.
    QuotaWarnings jump;
    EXPECT_EQ(warningsFor({{at(2026, 12, 1), 1 * kGiB}, {at(2026, 12, 1, 13), 10 * kGiB}}, q, jump),
              (std::vector<QuotaWarning>{QuotaWarning::Reached}));
    EXPECT_TRUE(jump.Current.Near) << "the 80 % warning is not given after the 100 % one";
    EXPECT_TRUE(warningsFor({{at(2026, 12, 1, 14), 10 * kGiB}}, q, jump).empty());

    // The next cycle starts afresh.
    EXPECT_EQ(warningsFor({{at(2027, 1, 1), 9 * kGiB}}, q, jump), (std::vector<QuotaWarning>{QuotaWarning::Near}));
}

// A clock that runs ahead into the next cycle and is set right, or is moved
// there and back by hand: each cycle's warnings are still given once. A
// pass in a cycle before the previous one gives and stores nothing.
TEST(QuotaBalloon, AClockVisitingTheNextCycleAndComingBackGivesNoWarningTwice) {
    using W = std::vector<QuotaWarning>;
    // Two cycles have to be remembered side by side. If entering January dropped December's
    // record, the return to 20 December would warn at 9 GB again.
    const QuotaSettings q{10, 1, ""};
    QuotaWarnings given;
    EXPECT_EQ(warningsFor({{at(2026, 12, 20), 9 * kGiB}}, q, given), W{QuotaWarning::Near});
    EXPECT_EQ(warningsFor({{at(2027, 1, 2), 1 * kGiB}}, q, given), W{});
    EXPECT_EQ(warningsFor({{at(2026, 12, 20, 13), 9 * kGiB}}, q, given), W{}) << "back in December";
    EXPECT_EQ(warningsFor({{at(2027, 1, 2, 13), 9 * kGiB}}, q, given), W{QuotaWarning::Near}) << "January's own";
    EXPECT_EQ(warningsFor({{at(2026, 12, 20, 14), 9 * kGiB}}, q, given), W{});
    EXPECT_EQ(warningsFor({{at(2026, 11, 20), 11 * kGiB}}, q, given), W{}) << "an older cycle";

    // Both cycles' warnings come back from traffic-usage.json.
    TrafficUsage stored;
    // Uses the record built up above, in which both December and January have had their 80 %
    // warning.
    stored.Quota = given;
    TrafficUsage restored;
    ASSERT_TRUE(json::decodeJson(*json::encodeJson(stored, true), restored).ok());
    for (const ZonedTime& back : {at(2026, 12, 20, 15), at(2027, 1, 2, 15)})
        EXPECT_EQ(warningsFor({{back, 9 * kGiB}}, q, restored.Quota), W{}) << usageDate(back);
    // December had only its 80 % warning, so the 100 % one is still due. This shows that the
    // stored record tells the kinds apart and doesn't just silence the cycle.
    EXPECT_EQ(warningsFor({{at(2026, 12, 20, 16), 11 * kGiB}}, q, restored.Quota), W{QuotaWarning::Reached});
}

// The estimate is the use divided by the days elapsed, times the length of the cycle. At noon of
// the 3rd, 3 GB / 2.5 × 31 = 37.2 GB is over the limit of 10 while the use itself is at 30 %, so
// the warning is raised. It isn't repeated at 18:00, though the estimate is still about 33.8 GB.
TEST(QuotaBalloon, HeadingWarningFromTheThirdDayOnlyWhileBelowEightyPercent) {
    const QuotaSettings q{10, 1, ""};
    QuotaWarnings given;
    // 2 GB by noon of the 2nd heads for 41 GB, but it is only the second day.
    EXPECT_TRUE(warningsFor({{at(2026, 12, 2), 2 * kGiB}}, q, given).empty());
    EXPECT_EQ(warningsFor({{at(2026, 12, 3), 3 * kGiB}, {at(2026, 12, 3, 18), 3 * kGiB}}, q, given),
              (std::vector<QuotaWarning>{QuotaWarning::Heading}));
    // The estimate is below the limit: nothing.
    QuotaWarnings slow;
    // 0.25 GB / 9.5 × 31 is about 0.8 GB, far below the limit of 10.
    EXPECT_TRUE(warningsFor({{at(2026, 12, 10), kGiB / 4}}, q, slow).empty());
}

// The messages are compared letter by letter, so a change of wording, decimals or units has to be
// made here as well. The days left include today: 31 - 23 + 1 = 9 on 23 December.
TEST(QuotaBalloon, TextsSayTheFigures) {
    const QuotaSettings q{50, 1, ""};
    QuotaWarnings given;
    auto s = quotaStatus(usageOn({{"2026-12-23", "eth0", 40 * kGiB}}), q, at(2026, 12, 23));
    auto b = quotaBalloon(*s, q, given);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->title.rfind("Veri kotası", 0), 0u);
    EXPECT_EQ(b->text, "Kotanın %80'i kullanıldı: 40.0 GB / 50.0 GB, 9 gün kaldı");
    s = quotaStatus(usageOn({{"2026-12-26", "eth0", uint64_t(50.1 * double(kGiB))}}), q, at(2026, 12, 26));
    b = quotaBalloon(*s, q, given);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->text, "Kotanın %100'ü kullanıldı: 50.1 GB / 50.0 GB, 6 gün kaldı");

    // A quota below a gigabyte in megabytes; the heading warning its estimate.
    const QuotaSettings small{0.0625, 1, ""};
    QuotaWarnings smallGiven;
    s = quotaStatus(usageOn({{"2026-12-31", "eth0", 52 * 1024 * 1024}}), small, at(2026, 12, 31));
    b = quotaBalloon(*s, small, smallGiven);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->text, "Kotanın %80'i kullanıldı: 52.0 MB / 64.0 MB, 1 gün kaldı");
    // A new record, because the one above has already had both threshold warnings for December. 25
    // of 50 GB is below 80 %, which leaves the heading warning as the one to raise.
    QuotaWarnings headingGiven;
    s = quotaStatus(usageOn({{"2026-12-03", "eth0", 25 * kGiB}}), q, at(2026, 12, 3));  // 25 / 2.5 × 31
    b = quotaBalloon(*s, q, headingGiven);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->title, "Veri kotası bu hızla aşılacak");
    EXPECT_EQ(b->text, "Bu hızla dönem sonunda 310.0 GB kullanılacak (kota 50.0 GB), 29 gün kaldı");
}

// The record holds for one limit and one adapter as well as for one cycle. 9 GB is 90 % of 10 but
// 45 % of 20, so the raised limit is silent at first, then warns at 17 GB (85 %) although the
// cycle had its warning under the old limit. Naming an adapter starts afresh again with the same
// figures.
TEST(QuotaBalloon, AnotherLimitOrAdapterIsAQuotaOfItsOwn) {
    QuotaWarnings given;
    EXPECT_EQ(warningsFor({{at(2026, 12, 1), 9 * kGiB}}, QuotaSettings{10, 1, ""}, given).size(), 1u);
    EXPECT_EQ(warningsFor({{at(2026, 12, 1, 13), 9 * kGiB}}, QuotaSettings{20, 1, ""}, given).size(), 0u);
    EXPECT_EQ(warningsFor({{at(2026, 12, 1, 14), 17 * kGiB}}, QuotaSettings{20, 1, ""}, given).size(), 1u);
    EXPECT_EQ(warningsFor({{at(2026, 12, 1, 15), 17 * kGiB}}, QuotaSettings{20, 1, "eth0"}, given).size(), 1u);
}

TEST(QuotaSettings, OutOfRangeValuesBecomeTheNearestValidOneAndTheRestIsLeft) {
    // 28 is the highest start day because every month has it. NaN needs handling of its own, as it
    // fails every ordered comparison and would pass through a plain clamp. The extreme days check
    // that the range is applied to the full 64-bit value: INT64_MAX cut to 32 bits first would be
    // -1 and end up as 1 instead of 28.
    struct Case {
        double limit;
        int64_t day;
        double wantLimit;
        int64_t wantDay;
        bool changed;
    } cases[] = {
        {50, 15, 50, 15, false},
        {0, 1, 0, 1, false},
        {0.0625, 28, 0.0625, 28, false},
        {-3, 1, 0, 1, true},
        {2e9, 1, kMaxQuotaGB, 1, true},
        {std::nan(""), 1, 0, 1, true},
        {5, 0, 5, 1, true},
        {5, -7, 5, 1, true},
        {5, 29, 5, 28, true},
        {5, 31, 5, 28, true},
        {5, INT64_MAX, 5, 28, true},
        {5, INT64_MIN, 5, 1, true},
    };
    for (const Case& c : cases) {
        Config cfg;
        // These two and the adapter have nothing to do with the ranges; they are set so that the
        // checks below can show they were left alone.
        cfg.CPULimit = 75;
        cfg.Notify = false;
        cfg.DataLimitGB = c.limit;
        cfg.DataLimitStartDay = c.day;
        cfg.DataLimitAdapter = "Wi-Fi";
        EXPECT_EQ(correctQuotaSettings(cfg), c.changed) << c.limit << " " << c.day;
        // Exact equality also proves that NaN was replaced, since NaN equals nothing, not even
        // itself.
        EXPECT_EQ(cfg.DataLimitGB, c.wantLimit) << c.limit;
        EXPECT_EQ(cfg.DataLimitStartDay, c.wantDay) << c.day;
        EXPECT_EQ(cfg.DataLimitAdapter, "Wi-Fi");
        EXPECT_EQ(cfg.CPULimit, 75);
        EXPECT_FALSE(cfg.Notify);
    }
    // Reading the settings brings them into range by itself, without correctQuotaSettings having
    // run on this Config first.
    Config wild;
    wild.DataLimitStartDay = 1000;
    wild.DataLimitGB = -1;
    const QuotaSettings q = quotaSettings(wild);
    EXPECT_EQ(q.startDay, 28);
    EXPECT_EQ(q.limitGB, 0);
}

TEST(QuotaSize, MegabytesBelowAGigabyte) {
    // The unit depends on the rounded figure: 1023.96 MB would print as "1024.0 MB" and so becomes
    // "1.0 GB", while 1023.9 MB stays in megabytes. Gigabytes are the largest unit, even for 2048
    // of them.
    const std::pair<double, const char*> cases[] = {
        {0, "0.0 MB"},
        {51.2 * 1024 * 1024, "51.2 MB"},
        {1023.9 * 1024 * 1024, "1023.9 MB"},
        {1023.96 * 1024 * 1024, "1.0 GB"},
        {40.0 * double(kGiB), "40.0 GB"},
        {2048.0 * double(kGiB), "2048.0 GB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(quotaSize(bytes), text) << bytes;
}

TEST(QuotaForm, LimitWithPointOrCommaAndStartDayInRange) {
    struct Gb {
        const char* text;
        std::optional<double> value;
    } limits[] = {{"50", 50.0}, {"0,0625", 0.0625}, {"12.5", 12.5}, {"0", 0.0},
                  {"", std::nullopt}, {"-1", std::nullopt}, {"1.2.3", std::nullopt}, {"50 GB", std::nullopt},
                  {"1e3", std::nullopt}, {"2000000", std::nullopt}, {",", std::nullopt}};
    // The whole text must be a plain decimal number: a unit, a sign, an exponent or a second
    // separator refuses it instead of being cut off. "0" is valid, as it turns the quota off.
    for (const Gb& c : limits) EXPECT_EQ(parseQuotaGB(c.text), c.value) << c.text;
    struct Day {
        const char* text;
        std::optional<int> value;
    } days[] = {{"1", 1}, {"28", 28}, {"15", 15}, {"0", std::nullopt}, {"29", std::nullopt},
                {"", std::nullopt}, {"3a", std::nullopt}, {"-2", std::nullopt}};
    for (const Day& c : days) EXPECT_EQ(parseQuotaStartDay(c.text), c.value) << c.text;
    // What the form shows must be accepted when it is saved unchanged. So 1e6 may not be written
    // with an exponent, which the parser refuses, and 0.1 must come back as exactly the same
    // double.
    for (const double gb : {50.0, 12.5, 0.0625, 0.1, 1e6, 0.0}) EXPECT_EQ(parseQuotaGB(formatQuotaGB(gb)), gb) << gb;
    EXPECT_EQ(formatQuotaGB(50), "50");
    EXPECT_EQ(formatQuotaGB(0.0625), "0.0625");
}

// A limit under 0.01 GB would round to almost nothing (or 0 bytes: the
// quota off while the form says saved), and "1.000" is how a Turkish user
// writes a thousand: both are refused rather than read as something else.
TEST(QuotaForm, ATinyLimitAndAThousandsSeparatorAreRefused) {
    // A separator followed by exactly three digits is refused when the part before it isn't zero.
    // So "12.500" fails, while "0.125" and the four decimals of "1.0000" pass. Zero is exempt from
    // the minimum of 0.01, because it means no quota.
    struct Gb {
        const char* text;
        std::optional<double> value;
    } limits[] = {
        {"0.0000000001", std::nullopt}, {"0,009", std::nullopt}, {"0.01", 0.01}, {"0,01", 0.01},
        {"1.000", std::nullopt},        {"1,000", std::nullopt}, {"12.500", std::nullopt},
        {"999.999", std::nullopt},      {"100,000", std::nullopt}, {"0.125", 0.125},
        {"1.0000", 1.0},                {"1000.5", 1000.5},      {"1.00", 1.0},
        {"1000", 1000.0},               {"0", 0.0},              {"0.000", 0.0},
    };
    for (const Gb& c : limits) EXPECT_EQ(parseQuotaGB(c.text), c.value) << c.text;
    // A number above the maximum has no reason of its own: "2000000" is reported as NotANumber,
    // like text that can't be read.
    const std::pair<const char*, QuotaLimitRefusal> why[] = {
        {"0.0000000001", QuotaLimitRefusal::BelowMinimum}, {"1.000", QuotaLimitRefusal::ThousandsSeparator},
        {"12,500", QuotaLimitRefusal::ThousandsSeparator}, {"50 GB", QuotaLimitRefusal::NotANumber},
        {"2000000", QuotaLimitRefusal::NotANumber},        {"1.2.3", QuotaLimitRefusal::NotANumber}};
    for (const auto& [text, refusal] : why) EXPECT_EQ(quotaLimitRefusal(text), refusal) << text;
}

}  // namespace
}  // namespace vuko
