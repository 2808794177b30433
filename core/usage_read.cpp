/*
 * Turns the stored JSON text into a TrafficUsage while holding only a bounded part of it.
 * decodeUsage walks the top-level keys, readDays decodes one day at a time and drops those with a
 * bad or too late date, and DayCollector merges the rest into a map sorted by date. What was lost
 * on the way is counted and reported as a single problem beside the usable data.
 */
#include "core/usage_read.hpp"

#include <iterator>
#include <map>

#include "core/text.hpp"
#include "core/usage_json.hpp"

namespace vuko {

namespace {

// The days as they are read: only the newest kUsageDayLimit dates, each
// merged and held to kUsageAdapterLimit entries as soon as it is read, so
// time stays linear and memory bounded whatever the file holds.
class DayCollector {
public:
    void add(UsageDay day) {
        const bool full = days_.size() >= kUsageDayLimit;
        // A date equal to the oldest one kept still passes and is merged into that day.
        if (full && day.Date < days_.begin()->first) return;  // older than every day kept
        std::vector<AdapterUsage>& adapters = days_[day.Date];
        adapters.insert(adapters.end(), std::make_move_iterator(day.Adapters.begin()),
                        std::make_move_iterator(day.Adapters.end()));
        folded_ += mergeAdapters(adapters);
        // A new date makes one day too many for a moment; the map is sorted, so its first entry is
        // the oldest.
        if (days_.size() > kUsageDayLimit) days_.erase(days_.begin());
    }

    size_t folded() const { return folded_; }

    TrafficUsage take() {
        TrafficUsage usage;
        usage.Days.reserve(days_.size());
        // Map order gives the oldest-first list that TrafficUsage requires. The adapter lists are
        // moved out, so this is called once, after the last add; folded() stays readable.
        for (auto& [date, adapters] : days_) usage.Days.push_back(UsageDay{date, std::move(adapters)});
        return usage;
    }

private:
    std::map<std::string, std::vector<AdapterUsage>> days_;
    size_t folded_ = 0;
};

void readDays(json::Decoder& d, DayCollector& days, std::string_view lastDate, size_t& leftOut,
              size_t& future) {
    const json::Kind k = d.reader.peek();
    if (k != json::Kind::Array) {
        // A null counts as no days and raises no mismatch. Either way the value must be skipped,
        // or the next key would be read from the middle of it.
        if (k != json::Kind::Null) d.mismatch(k, "days", "list");
        d.reader.skipValue();
        return;
    }
    d.reader.beginArray();
    while (d.reader.nextElement()) {
        UsageDay day;
        json::decodeValue(d, day, "days");
        if (!validUsageDate(day.Date)) {
            ++leftOut;
            continue;
        }
        // Dates of one form compare as text.
        if (!lastDate.empty() && day.Date > lastDate) {
            ++future;
            continue;
        }
        days.add(std::move(day));
    }
}

}  // namespace

UsageRead decodeUsage(std::string_view text, std::string_view lastDate) {
    UsageRead out;
    const json::StoredText stored = json::openStored(text, json::Kind::Object, "TrafficUsage");
    if (stored.refused) {
        out.problem = stored.refused;
        out.readable = false;
        return out;
    }
    // A stored null is an empty usage, readable and without a problem.
    if (stored.null) return out;
    json::Decoder d(stored.text);
    DayCollector days;
    size_t leftOut = 0;
    QuotaWarnings quota;
    d.reader.beginObject();
    std::string key;
    while (d.reader.nextKey(key)) {
        // Keys may come in any order, and a repeated "days" adds to the same collector.
        if (json::keyEqualFold(key, "days"))
            readDays(d, days, lastDate, leftOut, out.futureDays);
        else if (json::keyEqualFold(key, "quotaWarnings"))
            json::decodeValue(d, quota, "quotaWarnings");
        else
            d.reader.skipValue();
    }
    out.usage = days.take();
    out.usage.Quota = std::move(quota);
    // Only one problem is reported: a type error first, then late days, unreadable dates and
    // folded adapters. futureDays is set whichever one wins.
    if (d.typeError) out.problem = d.typeError;
    if (!out.problem && out.futureDays > 0)
        out.problem = Error{std::to_string(out.futureDays) + " gün " + std::string(lastDate) +
                            " tarihinden sonra olduğu için ayrıldı"};
    if (!out.problem && leftOut > 0)
        out.problem = Error{std::to_string(leftOut) + " gün tarihi okunamadığı için alınmadı"};
    if (!out.problem && days.folded() > 0)
        out.problem = Error{std::to_string(days.folded()) + " adaptörün baytları günlük " +
                            std::to_string(kUsageAdapterLimit) + " kayıt sınırı yüzünden \"" +
                            std::string(kOtherAdapters) + "\" altında toplandı"};
    return out;
}

}  // namespace vuko
