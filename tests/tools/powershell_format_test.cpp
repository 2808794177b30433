#include "tools/powershell_standin/powershell_format.hpp"

#include <gtest/gtest.h>

namespace vuko::standin {
namespace {

constexpr uint64_t kGiB = 1ULL << 30;
constexpr uint64_t kMiB = 1ULL << 20;

TEST(RoundHalfEven, TiesGoToTheEvenDigit) {
    // 2.5 and 3.5 are exact in binary and so are real ties: one goes down to 2, the other up to 4.
    // At 1e17 a double has no fraction left, and the value must come back unchanged.
    struct Case {
        double value;
        int decimals;
        double want;
    } cases[] = {
        {0.25, 1, 0.2}, {0.75, 1, 0.8}, {2.5, 0, 2},     {3.5, 0, 4},   {-0.25, 1, -0.2},
        {15.94, 1, 15.9}, {15.96, 1, 16}, {252.04, 1, 252}, {1e17, 1, 1e17},
    };
    for (const Case& c : cases) EXPECT_EQ(roundHalfEven(c.value, c.decimals), c.want) << c.value;
}

TEST(PowerShellText, PrintsLikeStringConversionOfADouble) {
    // 0.1 + 0.2 is slightly more than 0.3 as a double, but the text must not show it. Negative
    // zero loses its sign, and 1e15 is already written with an exponent.
    struct Case {
        double value;
        const char* want;
    } cases[] = {
        {16, "16"}, {15.9, "15.9"}, {0.5, "0.5"}, {0, "0"}, {-0.0, "0"},
        {1234567.5, "1234567.5"}, {0.1 + 0.2, "0.3"}, {1e15, "1E+15"}, {-2.5, "-2.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(powerShellText(c.value), c.want);
}

TEST(UptimeText, WholeDaysAndTheHoursComponent) {
    // One millisecond short of a day still gives 23 hours: the hours are cut, not rounded.
    constexpr uint64_t hour = 3600000;
    struct Case {
        uint64_t ms;
        const char* want;
    } cases[] = {
        {38 * hour, "1 gün 14 saat"},      // 1.58 days: the whole days, never rounded up
        {44 * hour, "1 gün 20 saat"},
        {12 * hour, "0 gün 12 saat"},
        {36 * hour, "1 gün 12 saat"},
        {60 * hour, "2 gün 12 saat"},
        {0, "0 gün 0 saat"},
        {23 * hour + 3599999, "0 gün 23 saat"},
        {24 * hour, "1 gün 0 saat"},
        {400 * 24 * hour + 5 * hour, "400 gün 5 saat"},
    };
    for (const Case& c : cases) EXPECT_EQ(uptimeText(c.ms), c.want) << c.ms;
}

TEST(MemoryText, OneDecimalWithoutTrailingZero) {
    EXPECT_EQ(memoryText(16 * kGiB), "16 GB");
    // 17071845376 / 2^30 is about 15.899, which rounds to 15.9.
    EXPECT_EQ(memoryText(17071845376), "15.9 GB");
    EXPECT_EQ(memoryText(kGiB / 4), "0.2 GB");      // 0.25: tie to even
    EXPECT_EQ(memoryText(3 * kGiB / 4), "0.8 GB");  // 0.75: tie to even
    // Zero gives an empty text, unlike the working set below, which prints "0 MB RAM".
    EXPECT_EQ(memoryText(0), "");
}

TEST(GigabytesRounded, OneDecimal) {
    EXPECT_EQ(gigabytesRounded(0), 0);
    EXPECT_EQ(gigabytesRounded(512 * kGiB + kGiB / 2), 512.5);
    EXPECT_EQ(gigabytesRounded(80845000000ULL), 75.3);
}

TEST(WorkingSetText, WholeMegabytesTieToEven) {
    EXPECT_EQ(workingSetText(0), "0 MB RAM");
    // 2.5 MB goes down to the even 2, and 3.5 MB up to the even 4.
    EXPECT_EQ(workingSetText(5 * kMiB / 2), "2 MB RAM");
    EXPECT_EQ(workingSetText(7 * kMiB / 2), "4 MB RAM");
    EXPECT_EQ(workingSetText(412 * kMiB + 100), "412 MB RAM");
    // 4096 * 1024 MB is 2^42 bytes, more than 32 bits can hold.
    EXPECT_EQ(workingSetText(4096ULL * kMiB * 1024), "4194304 MB RAM");
}

}  // namespace
}  // namespace vuko::standin
