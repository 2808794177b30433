// A data quota for a billing cycle that starts on a chosen day of the month:
// how much of it is used, what is left per day, where the cycle is heading,
// and which warning a pass should raise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/quota_settings.hpp"
#include "core/usage.hpp"
#include "core/zoned_time.hpp"

namespace vuko {

inline constexpr double kBytesPerGB = 1024.0 * 1024.0 * 1024.0;

// The cycle holding a local date: [start, end) in days since 1970.
struct QuotaCycle {
    int64_t start = 0;
    int64_t end = 0;

    int64_t days() const { return end - start; }
};
QuotaCycle quotaCycle(int64_t day, int startDay);

struct QuotaStatus {
    QuotaCycle cycle;
    uint64_t limit = 0;  // bytes
    uint64_t used = 0;   // bytes in the cycle up to now
    uint64_t left = 0;   // limit − used, never below 0
    int64_t dayOfCycle = 1;  // today is day 1 on the cycle's first day
    int64_t daysLeft = 1;    // today counts: the last day has 1
    uint64_t perDay = 0;     // left ÷ daysLeft
    // used ÷ elapsed days × days of the cycle, from the cycle's second day.
    std::optional<double> estimate;
    // False for a quota of one adapter that moved nothing in the cycle: a
    // USB modem or a phone's tethering often comes back under another name
    // ("Ethernet 3"), and the quota would count 0 in silence.
    bool adapterSeen = true;

    // For a bar's width; the percent and the thresholds are exact below.
    double fraction() const { return limit ? double(used) / double(limit) : 0; }
    // Whole percents used, rounded down.
    uint64_t percent() const;
    // Whether at least `percent` % is used.
    bool usedAtLeast(uint64_t percent) const;
};

// None when no quota is set. now is the local time of the reading.
std::optional<QuotaStatus> quotaStatus(const TrafficUsage& usage, const QuotaSettings& settings,
                                       const ZonedTime& now);

enum class QuotaWarning { Near, Reached, Heading };

struct QuotaBalloon {
    QuotaWarning kind;
    std::string title;
    std::string text;
};

// The warning this reading raises, if any, and the warnings state (kept in
// traffic-usage.json) updated for it. At most one per call: a pass across
// 80 % and 100 % gives only the 100 % one, and each is given once per
// cycle.
std::optional<QuotaBalloon> quotaBalloon(const QuotaStatus& status, const QuotaSettings& settings,
                                         QuotaWarnings& given);

// A quota's bytes as the page and the balloons write them: "40.0 GB", and
// below a gigabyte "51.2 MB", so a small quota does not read "0.1 GB".
std::string quotaSize(double bytes);

// "10 gün kaldı": the days left, today counted.
std::string daysLeftText(const QuotaStatus& s);

// Whole percents used (QuotaStatus::percent) as the screen writes them:
// "%82", "%100", above 999 "%999+".
std::string quotaPercentText(uint64_t percent);
std::string quotaPercentText(double) = delete;  // a fraction is not a percent

// The limit typed into the form: a number of GB with a decimal point or
// comma, from kMinQuotaGB to kMaxQuotaGB; 0 turns the quota off. One to
// three digits not starting with 0, a point or comma and exactly three
// digits is a thousand written the Turkish way ("1.000"), refused rather
// than read as 1.
std::optional<double> parseQuotaGB(std::string_view text);
// Why parseQuotaGB refuses a text.
enum class QuotaLimitRefusal { NotANumber, BelowMinimum, ThousandsSeparator };
QuotaLimitRefusal quotaLimitRefusal(std::string_view text);
// The limit as the form shows it: the shortest text that reads back the
// same ("50", "12.5", "0.0625").
std::string formatQuotaGB(double gb);
// The start day typed into the form: a whole number from 1 to 28.
std::optional<int> parseQuotaStartDay(std::string_view text);

}  // namespace vuko
