/*
 * Checks how times with an offset are built, written, read and shown. A ZonedTime keeps the
 * instant as seconds and nanoseconds since 1970, with the offset beside it, so the same instant
 * can be shown as different local times. Most tests go from text to time and back through
 * parseRFC3339 and the formatters.
 */
#include <gtest/gtest.h>

#include "core/zoned_time.hpp"

namespace vuko {
namespace {

TEST(ZonedTime, FormatsRfc3339WithTrimmedFractionAndOffset) {
    struct Case {
        CivilTime civil;
        int32_t offset;
        const char* text;
    };
    const Case cases[] = {
        {{2025, 3, 5, 10, 20, 30, 0}, 3 * 3600, "2025-03-05T10:20:30+03:00"},
        {{2025, 3, 5, 10, 20, 30, 500000000}, 3 * 3600, "2025-03-05T10:20:30.5+03:00"},
        {{2025, 3, 5, 10, 20, 30, 123456789}, 0, "2025-03-05T10:20:30.123456789Z"},
        {{1999, 12, 31, 23, 59, 59, 1000}, -(5 * 3600 + 30 * 60), "1999-12-31T23:59:59.000001-05:30"},
    };
    for (const Case& c : cases) {
        const ZonedTime t = ZonedTime::fromCivil(c.civil, c.offset);
        EXPECT_EQ(formatRFC3339(t), c.text);
        // Reading the text back must restore both parts: sameInstant compares the moment, and the
        // offset needs its own check.
        const auto back = parseRFC3339(c.text);
        ASSERT_TRUE(back.has_value()) << c.text;
        EXPECT_TRUE(back->sameInstant(t));
        EXPECT_EQ(back->offsetSeconds, c.offset);
    }
}

TEST(ZonedTime, TheZeroTimeIsYearOneAndMeansNever) {
    const ZonedTime zero;
    EXPECT_TRUE(zero.isZero());
    EXPECT_EQ(formatRFC3339(zero), "0001-01-01T00:00:00Z");
    EXPECT_TRUE(parseRFC3339("0001-01-01T00:00:00Z")->isZero());
    EXPECT_FALSE(nowLocal().isZero());
}

TEST(ZonedTime, RefusesTextsThatAreNotRfc3339) {
    for (const char* text :
         {"", "2025-03-05", "2025-03-05 10:20:30Z", "2025-03-05T10:20:30", "2025-02-30T00:00:00Z",
          "2025-03-05T24:00:00Z", "2025-03-05T10:20:30.Z", "2025-03-05T10:20:30+3:00",
          "2025-03-05T10:20:30Zjunk"})
        EXPECT_FALSE(parseRFC3339(text).has_value()) << text;
    EXPECT_TRUE(parseRFC3339("2024-02-29T00:00:00Z").has_value());
}

TEST(ZonedTime, DayMonthYearTextUsesTheTimesOwnOffset) {
    const ZonedTime t = *parseRFC3339("2025-03-05T23:07:09Z");
    ZonedTime istanbul = t;
    // Only the offset changes, not the instant, so 23:07:09 becomes 02:07:09 on the next day.
    istanbul.offsetSeconds = 3 * 3600;
    EXPECT_EQ(formatDayMonthYearTime(t, true), "05.03.2025 23:07:09");
    EXPECT_EQ(formatDayMonthYearTime(istanbul, true), "06.03.2025 02:07:09");
    EXPECT_EQ(formatDayMonthYearTime(istanbul, false), "06.03.2025 02:07");
}

TEST(ZonedTime, UnixNanosecondsAreTheAuditId) {
    const ZonedTime t = *parseRFC3339("2025-03-05T14:07:09.5+03:00");
    // 14:07:09.5 at +03:00 is 11:07:09.5 UTC; the half second is the 500000000 at the end.
    EXPECT_EQ(t.unixNanos(), 1741172829500000000);
    const ZonedTime before = ZonedTime::fromUnixNanos(-1, 0);
    // The seconds round down so that nanos stays positive: -1 * 1000000000 + 999999999 = -1.
    EXPECT_EQ(before.unixSeconds, -1);
    EXPECT_EQ(before.nanos, 999999999);
}

}  // namespace
}  // namespace vuko
