// Data usage by local day: the bytes each adapter received and sent, kept
// in traffic-usage.json across runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/zoned_time.hpp"

namespace vuko {

constexpr size_t kUsageDayLimit = 400;
// A day holds at most this many adapter entries. Past it, the bytes of the
// other adapters are added together under kOtherAdapters, so the day's
// total stays whole: a machine has a handful of adapters, a damaged file
// may name millions.
constexpr size_t kUsageAdapterLimit = 64;
inline constexpr std::string_view kOtherAdapters = "(diğer adaptörler)";
// Its name in files written before the screen said "adaptör" everywhere.
inline constexpr std::string_view kOlderOtherAdapters = "(diğer bağdaştırıcılar)";

struct AdapterUsage {
    std::string Name;
    uint64_t Received = 0;
    uint64_t Sent = 0;
};

struct UsageDay {
    std::string Date;  // local date, "2026-12-14"
    std::vector<AdapterUsage> Adapters;
};

// The data-quota warnings given in one billing cycle.
struct CycleWarnings {
    std::string Cycle;  // the cycle's first date, "2026-12-15"; empty: none given
    bool Near = false;     // 80 %
    bool Reached = false;  // 100 %
    bool Heading = false;  // the estimate passes the limit
};

// Which data-quota warnings were given in the newest billing cycle and the
// one before it, for one limit and adapter, so that neither a restart nor
// a clock that visits the next cycle and comes back gives them again.
struct QuotaWarnings {
    CycleWarnings Current;
    uint64_t Limit = 0;  // bytes
    std::string Adapter;
    CycleWarnings Previous;
};

struct TrafficUsage {
    std::vector<UsageDay> Days;  // oldest first, one entry per date
    QuotaWarnings Quota;
};

// a + b, held at the largest value instead of wrapping.
uint64_t addBytes(uint64_t a, uint64_t b);

// The local date of t in its own offset, and of a day counted from 1970.
std::string usageDate(const ZonedTime& t);
std::string usageDateOfDay(int64_t daysSince1970);
bool validUsageDate(std::string_view date);

// Adds to the adapter's totals of that date (saturating), creating the day
// in date order, and keeps the newest kUsageDayLimit days. A name new to a
// day that already holds kUsageAdapterLimit entries adds to kOtherAdapters
// (made from the day's smallest entry when there is none yet).
void addToDay(TrafficUsage& usage, const std::string& date, const AdapterUsage& bytes);

// One entry per name (totals added), then at most `limit` entries: the
// limit - 1 names with the most bytes keep theirs and every other adds to
// kOtherAdapters. The kept entries stay in the order they came in. Linear
// in the number of entries. Returns how many names lost their own entry.
size_t mergeAdapters(std::vector<AdapterUsage>& adapters, size_t limit = kUsageAdapterLimit);

// The bytes of the dates from first to last (both included), of one adapter
// or (adapter empty) all of them; sums saturate. Name is left empty.
AdapterUsage rangeTotals(const TrafficUsage& usage, const std::string& first, const std::string& last,
                         std::string_view adapter);

// rangeTotals of one date.
AdapterUsage dayTotals(const TrafficUsage& usage, const std::string& date, std::string_view adapter);

// Makes usage read from a file well-formed: days with a date that is not a
// real calendar date are left out, the rest sorted with one entry per date
// and per adapter (totals added, at most kUsageAdapterLimit as
// mergeAdapters keeps them), the newest kUsageDayLimit kept. Returns the
// number of days left out.
size_t tidyUsage(TrafficUsage& usage);

}  // namespace vuko
