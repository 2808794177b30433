// A data quota for a billing cycle that starts on a chosen day of the month:
// how much of it is used, what is left per day, where the cycle is heading,
// and which warning a pass should raise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/usage.hpp"
#include "core/zoned_time.hpp"

namespace vuko {

inline constexpr double kBytesPerGB = 1024.0 * 1024.0 * 1024.0;
inline constexpr int kMaxQuotaStartDay = 28;  // every month has it
inline constexpr double kMaxQuotaGB = 1.0e6;

struct QuotaSettings {
    double limitGB = 0;  // 0: no quota
    int startDay = 1;
    std::string adapter;  // empty: all adapters
};

// Out-of-range values become the nearest valid one; true when any changed.
bool correctQuotaSettings(QuotaSettings& q);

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

    double fraction() const { return limit ? double(used) / double(limit) : 0; }
};

// None when no quota is set. now is the local time of the reading.
std::optional<QuotaStatus> quotaStatus(const TrafficUsage& usage, const QuotaSettings& settings,
                                       const ZonedTime& now);

// Which warnings were given in one cycle, for one limit and adapter; kept
// in traffic-usage.json so a restart does not repeat them.
struct QuotaWarnings {
    std::string Cycle;  // the cycle's first date, "2026-12-15"; empty: none given
    uint64_t Limit = 0;
    std::string Adapter;
    bool Near = false;      // 80 %
    bool Reached = false;   // 100 %
    bool Heading = false;   // the estimate passes the limit
};

enum class QuotaWarning { Near, Reached, Heading };

struct QuotaBalloon {
    QuotaWarning kind;
    std::string title;
    std::string text;
};

// The warning this reading raises, if any, and the warnings state updated
// for it. At most one per call: a pass across 80 % and 100 % gives only the
// 100 % one, and each is given once per cycle.
std::optional<QuotaBalloon> quotaBalloon(const QuotaStatus& status, const QuotaSettings& settings,
                                         QuotaWarnings& given);

// "40.0 GB", as the page and the balloons write a quota's bytes.
std::string quotaGB(double bytes);

// The limit typed into the form: a number of GB with a decimal point or
// comma, above 0 and at most kMaxQuotaGB; 0 turns the quota off.
std::optional<double> parseQuotaGB(std::string_view text);
// The start day typed into the form: a whole number from 1 to 28.
std::optional<int> parseQuotaStartDay(std::string_view text);

}  // namespace vuko
