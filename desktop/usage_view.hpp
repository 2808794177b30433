// What the data-usage page shows, computed from the stored days: today,
// this month, the last 30 days and the last 12 months, for one adapter or
// all of them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/usage.hpp"
#include "core/zoned_time.hpp"

namespace vuko {

struct ByteTotals {
    uint64_t received = 0;
    uint64_t sent = 0;

    uint64_t total() const;  // saturating
    void add(const AdapterUsage& a);
};

struct UsagePeriod {
    std::string label;  // "14.12" for a day, "Aralık 2026" for a month
    ByteTotals bytes;
};

struct UsageView {
    std::string adapter;  // empty: all adapters
    ByteTotals today;
    ByteTotals month;
    std::array<UsagePeriod, 30> days;    // oldest first, today last
    std::array<UsagePeriod, 12> months;  // this month first
};

// today is the current local time; adapter empty sums every adapter.
// "15.02" of a date "2025-02-15", as the charts label their days.
std::string dayLabel(const std::string& date);

UsageView usageView(const TrafficUsage& usage, const ZonedTime& today, std::string_view adapter);

}  // namespace vuko
