#include "core/usage.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace vuko {

namespace {

void addToAdapter(std::vector<AdapterUsage>& adapters, const AdapterUsage& bytes) {
    auto it = std::find_if(adapters.begin(), adapters.end(),
                           [&](const AdapterUsage& a) { return a.Name == bytes.Name; });
    if (it == adapters.end()) it = adapters.insert(adapters.end(), AdapterUsage{bytes.Name});
    it->Received = addBytes(it->Received, bytes.Received);
    it->Sent = addBytes(it->Sent, bytes.Sent);
}

template <class Days>
auto dayAtOrAfter(Days& days, const std::string& date) {
    return std::lower_bound(days.begin(), days.end(), date,
                            [](const UsageDay& d, const std::string& key) { return d.Date < key; });
}

void keepNewest(TrafficUsage& usage) {
    if (usage.Days.size() > kUsageDayLimit)
        usage.Days.erase(usage.Days.begin(), usage.Days.end() - kUsageDayLimit);
}

}  // namespace

uint64_t addBytes(uint64_t a, uint64_t b) {
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

std::string usageDateOfDay(int64_t daysSince1970) {
    int64_t y = 0;
    int m = 0, d = 0;
    civilFromDays(daysSince1970, y, m, d);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(y), m, d);
    return text;
}

std::string usageDate(const ZonedTime& t) {
    const CivilTime c = t.civil();
    return usageDateOfDay(daysFromCivil(c.year, c.month, c.day));
}

bool validUsageDate(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
    int parts[3] = {0, 0, 0};
    const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int k = 0; k < 3; ++k)
        for (size_t i = starts[k]; i < starts[k] + lengths[k]; ++i) {
            if (date[i] < '0' || date[i] > '9') return false;
            parts[k] = parts[k] * 10 + (date[i] - '0');
        }
    if (parts[1] < 1 || parts[1] > 12 || parts[2] < 1) return false;
    // A day past the month's end comes back as another date.
    return usageDateOfDay(daysFromCivil(parts[0], parts[1], parts[2])) == date;
}

void addToDay(TrafficUsage& usage, const std::string& date, const AdapterUsage& bytes) {
    auto it = dayAtOrAfter(usage.Days, date);
    if (it == usage.Days.end() || it->Date != date) it = usage.Days.insert(it, UsageDay{date, {}});
    addToAdapter(it->Adapters, bytes);
    keepNewest(usage);
}

AdapterUsage dayTotals(const TrafficUsage& usage, const std::string& date, std::string_view adapter) {
    AdapterUsage sum;
    const auto it = dayAtOrAfter(usage.Days, date);
    if (it == usage.Days.end() || it->Date != date) return sum;
    for (const AdapterUsage& a : it->Adapters)
        if (adapter.empty() || a.Name == adapter) {
            sum.Received = addBytes(sum.Received, a.Received);
            sum.Sent = addBytes(sum.Sent, a.Sent);
        }
    return sum;
}

size_t tidyUsage(TrafficUsage& usage) {
    const size_t before = usage.Days.size();
    std::erase_if(usage.Days, [](const UsageDay& d) { return !validUsageDate(d.Date); });
    const size_t leftOut = before - usage.Days.size();

    std::stable_sort(usage.Days.begin(), usage.Days.end(),
                     [](const UsageDay& a, const UsageDay& b) { return a.Date < b.Date; });
    std::vector<UsageDay> merged;
    for (const UsageDay& day : usage.Days) {
        if (merged.empty() || merged.back().Date != day.Date) merged.push_back(UsageDay{day.Date, {}});
        for (const AdapterUsage& a : day.Adapters) addToAdapter(merged.back().Adapters, a);
    }
    usage.Days = std::move(merged);
    keepNewest(usage);
    return leftOut;
}

}  // namespace vuko
