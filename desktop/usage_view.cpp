/*
 * Computes the data-usage page's figures from the stored days. The 30 days are looked up one by
 * one through dayTotals, while the 12 months are filled in one pass over the stored days by
 * matching date prefixes. Today and this month are then copied from those arrays, so the cards
 * always agree with the charts.
 */
#include "desktop/usage_view.hpp"

#include <algorithm>

#include "core/usage.hpp"
#include "desktop/text_format.hpp"

namespace vuko {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames{
    "Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran",
    "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};

}  // namespace

uint64_t ByteTotals::total() const { return addBytes(received, sent); }

void ByteTotals::add(const AdapterUsage& a) {
    received = addBytes(received, a.Received);
    sent = addBytes(sent, a.Sent);
}

// Expects a date written as YYYY-MM-DD; substr throws on a text shorter than 8 characters.
std::string dayLabel(const std::string& date) { return date.substr(8, 2) + "." + date.substr(5, 2); }

UsageView usageView(const TrafficUsage& usage, const ZonedTime& today, std::string_view adapter) {
    UsageView view;
    view.adapter = std::string(adapter);
    constexpr int64_t kDayNanos = int64_t{86400} * 1000000000;
    for (size_t i = 0; i < view.days.size(); ++i) {
        const int64_t back = int64_t(view.days.size() - 1 - i);
        // Today's offset is used for all thirty days, so each step of 86400 seconds lands on the
        // preceding calendar date, even across a clock change.
        const ZonedTime t =
            ZonedTime::fromUnixNanos(today.unixNanos() - back * kDayNanos, today.offsetSeconds);
        const std::string date = usageDate(t);
        view.days[i].label = dayLabel(date);
        view.days[i].bytes.add(dayTotals(usage, date, adapter));
    }
    view.today = view.days.back().bytes;

    const CivilTime now = today.civil();
    int64_t year = now.year;
    int month = now.month;
    std::array<std::string, 12> prefixes;
    for (size_t i = 0; i < view.months.size(); ++i) {
        prefixes[i] = formatText("%04lld-%02d-", static_cast<long long>(year), month);
        // data() may go to %s because the names are string literals and so end in a terminator.
        view.months[i].label = formatText("%s %lld", kMonthNames[size_t(month - 1)].data(),
                                          static_cast<long long>(year));
        // Going back from January leads to December of the year before.
        if (--month == 0) {
            month = 12;
            --year;
        }
    }
    for (const UsageDay& day : usage.Days)
        for (size_t i = 0; i < prefixes.size(); ++i)
            if (day.Date.starts_with(prefixes[i])) {
                for (const AdapterUsage& a : day.Adapters)
                    if (adapter.empty() || a.Name == adapter) view.months[i].bytes.add(a);
                // The prefixes are all different, so a day belongs to one month at most; a day
                // older than the twelve months matches none and is not counted.
                break;
            }
    view.month = view.months.front().bytes;
    return view;
}

}  // namespace vuko
