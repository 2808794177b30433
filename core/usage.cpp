/*
 * Keeps running counts of received and sent bytes by local date and adapter name, with the number
 * of days and the entries in a day held to fixed limits. New bytes come in through addToDay, which
 * relies on Days being sorted by date without duplicates and leaves it that way; rangeTotals and
 * dayTotals find their start by binary search on the same order. tidyUsage builds that order, so
 * data of unknown order has to pass through it first. Byte sums go through addBytes, so a huge
 * count stops at the largest value instead of wrapping to a small one.
 */
#include "core/usage.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <functional>

namespace vuko {

namespace {

uint64_t entryTotal(const AdapterUsage& a) { return addBytes(a.Received, a.Sent); }

void addInto(AdapterUsage& to, const AdapterUsage& bytes) {
    to.Received = addBytes(to.Received, bytes.Received);
    to.Sent = addBytes(to.Sent, bytes.Sent);
}

// The entry that takes the bytes of names past the limit. Made from the
// smallest entry when there is none yet, so the day stays at the limit.
std::vector<AdapterUsage>::iterator otherEntry(std::vector<AdapterUsage>& adapters) {
    const auto other = std::find_if(adapters.begin(), adapters.end(),
                                    [](const AdapterUsage& a) { return a.Name == kOtherAdapters; });
    if (other != adapters.end()) return other;
    // Needs a list that is not empty, since the result is written through; addToAdapter comes here
    // only at kUsageAdapterLimit. The renamed entry keeps its bytes, which from now on count under
    // the shared name.
    const auto smallest = std::min_element(
        adapters.begin(), adapters.end(),
        [](const AdapterUsage& a, const AdapterUsage& b) { return entryTotal(a) < entryTotal(b); });
    smallest->Name = std::string(kOtherAdapters);
    return smallest;
}

// Open addressing over the positions of the entries already kept, so a
// name is found in constant time without an allocation per name.
class NameIndex {
public:
    static constexpr size_t kEmpty = SIZE_MAX;

    // At least two slots per name, rounded up to a power of two: 100 names give 256 slots. The
    // table is never more than half full, so a probe always meets an empty slot, and slot() can
    // mask instead of dividing.
    explicit NameIndex(size_t names) : slots_(std::bit_ceil(std::max<size_t>(names * 2, 16)), kEmpty) {}

    // The slot of name: the position of its entry, or kEmpty to be filled.
    size_t& slot(const std::vector<AdapterUsage>& adapters, std::string_view name) {
        const size_t mask = slots_.size() - 1;
        // A slot taken by another name sends the search to the next one, wrapping at the end.
        // Names of entries already indexed must not change while the index is in use.
        for (size_t i = std::hash<std::string_view>{}(name) & mask;; i = (i + 1) & mask)
            if (slots_[i] == kEmpty || adapters[slots_[i]].Name == name) return slots_[i];
    }

private:
    std::vector<size_t> slots_;
};

void addToAdapter(std::vector<AdapterUsage>& adapters, const AdapterUsage& bytes) {
    auto it = std::find_if(adapters.begin(), adapters.end(),
                           [&](const AdapterUsage& a) { return a.Name == bytes.Name; });
    // A new entry starts with zero counts and gets its bytes from addInto below, as an existing
    // one does.
    if (it == adapters.end())
        it = adapters.size() < kUsageAdapterLimit ? adapters.insert(adapters.end(), AdapterUsage{bytes.Name})
                                                  : otherEntry(adapters);
    addInto(*it, bytes);
}

template <class Days>
auto dayAtOrAfter(Days& days, const std::string& date) {
    return std::lower_bound(days.begin(), days.end(), date,
                            [](const UsageDay& d, const std::string& key) { return d.Date < key; });
}

void keepNewest(TrafficUsage& usage) {
    // The oldest days stand at the front, so the surplus is cut there.
    if (usage.Days.size() > kUsageDayLimit)
        usage.Days.erase(usage.Days.begin(), usage.Days.end() - kUsageDayLimit);
}

}  // namespace

uint64_t addBytes(uint64_t a, uint64_t b) {
    // The test subtracts because a + b could already have wrapped. With a one below the maximum
    // and b = 5, a is above maximum - 5, so the maximum is returned.
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

std::string usageDateOfDay(int64_t daysSince1970) {
    int64_t y = 0;
    int m = 0, d = 0;
    civilFromDays(daysSince1970, y, m, d);
    char text[32];
    // Zero padding gives years 0 to 9999 one width, which lets dates be compared as text. Day 0
    // gives 1970-01-01.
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
    // Only the lower bound of the day is tested here. The round trip below catches the upper one:
    // 2023-02-29 comes back as 2023-03-01 and differs from the input.
    if (parts[1] < 1 || parts[1] > 12 || parts[2] < 1) return false;
    // A day past the month's end comes back as another date.
    return usageDateOfDay(daysFromCivil(parts[0], parts[1], parts[2])) == date;
}

void addToDay(TrafficUsage& usage, const std::string& date, const AdapterUsage& bytes) {
    auto it = dayAtOrAfter(usage.Days, date);
    // The position found is also where a missing date belongs, so inserting there keeps the days
    // sorted.
    if (it == usage.Days.end() || it->Date != date) it = usage.Days.insert(it, UsageDay{date, {}});
    addToAdapter(it->Adapters, bytes);
    // Comes last because erasing days invalidates the iterator. In a full list, a new date older
    // than all the others is removed again here.
    keepNewest(usage);
}

AdapterUsage rangeTotals(const TrafficUsage& usage, const std::string& first, const std::string& last,
                         std::string_view adapter) {
    // Stays at zero when no day matches, which includes a first date later than the last.
    AdapterUsage sum;
    // Dates are "YYYY-MM-DD": their order is the order of the text.
    for (auto it = dayAtOrAfter(usage.Days, first); it != usage.Days.end() && it->Date <= last; ++it)
        for (const AdapterUsage& a : it->Adapters)
            if (adapter.empty() || a.Name == adapter) {
                sum.Received = addBytes(sum.Received, a.Received);
                sum.Sent = addBytes(sum.Sent, a.Sent);
            }
    return sum;
}

AdapterUsage dayTotals(const TrafficUsage& usage, const std::string& date, std::string_view adapter) {
    return rangeTotals(usage, date, date, adapter);
}

size_t mergeAdapters(std::vector<AdapterUsage>& adapters, size_t limit) {
    // One entry is the least that can hold the shared total, and limit - 1 below must not wrap.
    limit = std::max<size_t>(limit, 1);
    // Renamed before the merge, so entries under the old and the new spelling end up as one.
    for (AdapterUsage& a : adapters)
        if (a.Name == kOlderOtherAdapters) a.Name = std::string(kOtherAdapters);
    {
        // In place: each new name moves down to the next free entry.
        NameIndex index(adapters.size());
        size_t kept = 0;
        for (size_t i = 0; i < adapters.size(); ++i) {
            size_t& slot = index.slot(adapters, adapters[i].Name);
            if (slot != NameIndex::kEmpty) {
                addInto(adapters[slot], adapters[i]);
                continue;
            }
            // The guard avoids moving an entry onto itself. kept never passes i, so entries not
            // yet visited are not overwritten.
            if (kept != i) adapters[kept] = std::move(adapters[i]);
            slot = kept++;
        }
        adapters.erase(adapters.begin() + static_cast<std::ptrdiff_t>(kept), adapters.end());
    }
    if (adapters.size() <= limit) return 0;

    AdapterUsage other{std::string(kOtherAdapters)};
    const auto existing = std::find_if(adapters.begin(), adapters.end(),
                                       [](const AdapterUsage& a) { return a.Name == kOtherAdapters; });
    // The shared entry is taken out before ranking, so it never competes for a place and is not
    // counted as folded.
    if (existing != adapters.end()) {
        other = std::move(*existing);
        adapters.erase(existing);
    }
    // The largest totals keep their names; equal totals keep the earlier.
    const size_t keep = limit - 1;
    std::vector<size_t> order(adapters.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::nth_element(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(keep), order.end(),
                     [&](size_t a, size_t b) {
                         // Position breaks ties, so the same input always keeps the same names.
                         const uint64_t ta = entryTotal(adapters[a]), tb = entryTotal(adapters[b]);
                         return ta > tb || (ta == tb && a < b);
                     });
    std::vector<bool> kept(adapters.size(), false);
    for (size_t i = 0; i < keep; ++i) kept[order[i]] = true;

    // With limit 3 and A 50, B 10, C 70, D 10, A and C stay in that order, B and D add 20 to the
    // shared entry at the end, and 2 is returned.
    std::vector<AdapterUsage> out;
    out.reserve(limit);
    size_t folded = 0;
    for (size_t i = 0; i < adapters.size(); ++i) {
        if (kept[i]) {
            out.push_back(std::move(adapters[i]));
        } else {
            addInto(other, adapters[i]);
            ++folded;
        }
    }
    out.push_back(std::move(other));
    adapters = std::move(out);
    return folded;
}

size_t tidyUsage(TrafficUsage& usage) {
    const size_t before = usage.Days.size();
    std::erase_if(usage.Days, [](const UsageDay& d) { return !validUsageDate(d.Date); });
    const size_t leftOut = before - usage.Days.size();

    // Stable, so days with the same date keep their order and their adapters are joined in that
    // order.
    std::stable_sort(usage.Days.begin(), usage.Days.end(),
                     [](const UsageDay& a, const UsageDay& b) { return a.Date < b.Date; });
    std::vector<UsageDay> merged;
    for (UsageDay& day : usage.Days) {
        // After sorting, equal dates are neighbours, so comparing with the last merged day is
        // enough.
        if (merged.empty() || merged.back().Date != day.Date) merged.push_back(UsageDay{day.Date, {}});
        std::vector<AdapterUsage>& to = merged.back().Adapters;
        to.insert(to.end(), std::make_move_iterator(day.Adapters.begin()),
                  std::make_move_iterator(day.Adapters.end()));
    }
    for (UsageDay& day : merged) (void)mergeAdapters(day.Adapters);
    usage.Days = std::move(merged);
    // Days dropped here for age are not part of the returned count.
    keepNewest(usage);
    return leftOut;
}

}  // namespace vuko
