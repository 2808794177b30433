/*
 * Turns recorded traffic into the state of a data quota and decides which warning to raise.
 * quotaStatus finds the cycle around today, adds up its traffic and derives what is left, a daily
 * share and an estimate. quotaBalloon takes that status and the record of warnings already given,
 * which it changes in place, so the caller must keep the record between calls or warnings repeat.
 * The remaining functions convert between the form's texts and numbers, with one parser behind
 * both the limit and the reason it was refused.
 */
#include "collect/quota.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vuko {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Start days go up to 28, so the day exists in every month, February included, and needs no
// clamping.
int64_t firstOfCycle(int64_t year, int month, int startDay) {
    return daysFromCivil(year, month, startDay);
}

void nextMonth(int64_t& year, int& month) {
    if (++month > 12) {
        month = 1;
        ++year;
    }
}

uint64_t gigabytesToBytes(double gb) {
    const double bytes = std::round(gb * kBytesPerGB);
    // Written as a negation so that NaN ends here too, along with zero and negative sizes.
    if (!(bytes > 0)) return 0;
    // As a double the largest uint64_t rounds up to 2^64, which no longer fits, so an equal value
    // must be capped as well; casting it would be undefined.
    if (bytes >= double(std::numeric_limits<uint64_t>::max())) return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(bytes);
}

// The warnings kept for the cycle starting on `cycle`, made when it is the
// newest yet; none for a cycle before the previous one. Another limit or
// adapter is a quota of its own.
CycleWarnings* cycleWarnings(const std::string& cycle, uint64_t limit, const QuotaSettings& settings,
                             QuotaWarnings& given) {
    // A changed limit or adapter drops both kept cycles, so every warning can be given again. The
    // pointer returned below points into given.
    if (given.Limit != limit || given.Adapter != settings.adapter)
        given = QuotaWarnings{CycleWarnings{cycle}, limit, settings.adapter, CycleWarnings{}};
    if (given.Current.Cycle.empty() || given.Current.Cycle < cycle) {
        // Dates of the same form compare as text.
        if (!given.Current.Cycle.empty()) given.Previous = given.Current;
        // With May in Current and April in Previous, a June cycle moves May to Previous and
        // forgets April. The copy has to come before this line overwrites Current.
        given.Current = CycleWarnings{cycle};
    }
    if (given.Current.Cycle == cycle) return &given.Current;
    if (given.Previous.Cycle == cycle) return &given.Previous;
    // Reached for a past cycle that is not the one in Previous; quotaBalloon then stays silent.
    return nullptr;
}

}  // namespace

QuotaCycle quotaCycle(int64_t day, int startDay) {
    int64_t year = 0;
    int month = 0, dayOfMonth = 0;
    civilFromDays(day, year, month, dayOfMonth);
    // Before the start day the running cycle began last month: with start day 15, 10 January
    // belongs to the cycle from 15 December of the previous year to 15 January.
    if (dayOfMonth < startDay) {
        if (--month < 1) {
            month = 12;
            --year;
        }
    }
    QuotaCycle cycle;
    cycle.start = firstOfCycle(year, month, startDay);
    nextMonth(year, month);
    cycle.end = firstOfCycle(year, month, startDay);
    return cycle;
}

std::optional<QuotaStatus> quotaStatus(const TrafficUsage& usage, const QuotaSettings& settings,
                                       const ZonedTime& now) {
    const uint64_t limit = gigabytesToBytes(settings.limitGB);
    // Also the case for a limit so small that it rounds to 0 bytes, so the code below can count on
    // a limit above 0.
    if (limit == 0) return std::nullopt;
    const CivilTime c = now.civil();
    const int64_t today = daysFromCivil(c.year, c.month, c.day);

    QuotaStatus s;
    s.cycle = quotaCycle(today, settings.startDay);
    s.limit = limit;
    const AdapterUsage cycle = rangeTotals(usage, usageDateOfDay(s.cycle.start), usageDateOfDay(today), settings.adapter);
    s.used = addBytes(cycle.Received, cycle.Sent);
    // A day holds an adapter only once it moved bytes.
    s.adapterSeen = settings.adapter.empty() || s.used > 0;
    // The values are unsigned, so subtracting past the limit would wrap to a huge remainder.
    s.left = s.used < limit ? limit - s.used : 0;
    s.dayOfCycle = today - s.cycle.start + 1;
    // The cycle's end is exclusive and lies after today, so this is at least 1 and the division
    // below cannot be by zero.
    s.daysLeft = s.cycle.end - today;
    s.perDay = s.left / uint64_t(s.daysLeft);
    // From the second day on at least one full day has elapsed, which keeps the divisor at 1 or
    // more. On day 4 at noon 3.5 days have elapsed, so 14 GB used in a 30-day cycle gives 14 / 3.5
    // * 30 = 120 GB.
    if (s.dayOfCycle >= 2) {
        const double elapsed = double(today - s.cycle.start) +
                               double(c.hour * 3600 + c.minute * 60 + c.second) / double(kSecondsPerDay);
        s.estimate = double(s.used) / elapsed * double(s.cycle.days());
    }
    return s;
}

std::optional<QuotaBalloon> quotaBalloon(const QuotaStatus& status, const QuotaSettings& settings,
                                         QuotaWarnings& given) {
    CycleWarnings* const kept = cycleWarnings(usageDateOfDay(status.cycle.start), status.limit, settings, given);
    if (!kept) return std::nullopt;
    CycleWarnings& cycle = *kept;

    const std::string usedOfLimit = quotaSize(double(status.used)) + " / " + quotaSize(double(status.limit));
    if (status.usedAtLeast(100)) {
        if (cycle.Reached) return std::nullopt;
        // Near is marked too, so the weaker warning cannot follow if a later reading falls below
        // 100 %.
        cycle.Reached = cycle.Near = true;
        return QuotaBalloon{QuotaWarning::Reached, "Veri kotası doldu",
                            "Kotanın %100'ü kullanıldı: " + usedOfLimit + ", " + daysLeftText(status)};
    }
    if (status.usedAtLeast(80)) {
        if (cycle.Near) return std::nullopt;
        cycle.Near = true;
        return QuotaBalloon{QuotaWarning::Near, "Veri kotası uyarısı",
                            "Kotanın %80'i kullanıldı: " + usedOfLimit + ", " + daysLeftText(status)};
    }
    // Reached only below 80 %, as both branches above return. On day 3 at noon, 10 GB of a 100 GB
    // limit in a 30-day cycle is heading for 10 / 2.5 * 30 = 120 GB and raises this warning.
    if (status.dayOfCycle >= 3 && status.estimate && *status.estimate > double(status.limit) && !cycle.Heading) {
        cycle.Heading = true;
        return QuotaBalloon{QuotaWarning::Heading, "Veri kotası bu hızla aşılacak",
                            "Bu hızla dönem sonunda " + quotaSize(*status.estimate) + " kullanılacak (kota " +
                                quotaSize(double(status.limit)) + "), " + daysLeftText(status)};
    }
    return std::nullopt;
}

std::string quotaSize(double bytes) {
    char text[64];
    // 1023.96 MB would print as "1024.0 MB": it belongs to the gigabytes.
    if (bytes / (1024.0 * 1024.0) < 1023.95)
        std::snprintf(text, sizeof text, "%.1f MB", bytes / (1024.0 * 1024.0));
    else
        std::snprintf(text, sizeof text, "%.1f GB", bytes / kBytesPerGB);
    return text;
}

uint64_t QuotaStatus::percent() const {
    if (limit == 0) return 0;
    // The product is made in 128 bits, since used * 100 can exceed 64. The quotient can still be
    // too large when the limit is tiny, so it is capped.
    const unsigned __int128 whole = static_cast<unsigned __int128>(used) * 100 / limit;
    return whole > std::numeric_limits<uint64_t>::max() ? std::numeric_limits<uint64_t>::max()
                                                        : static_cast<uint64_t>(whole);
}

bool QuotaStatus::usedAtLeast(uint64_t percent) const {
    // Multiplying both sides avoids division and its rounding: 799 of 1000 bytes compares 79900
    // with 80000 and is not yet 80 %.
    return static_cast<unsigned __int128>(used) * 100 >= static_cast<unsigned __int128>(limit) * percent;
}

std::string quotaPercentText(uint64_t percent) {
    if (percent > 999) return "%999+";
    return "%" + std::to_string(percent);
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "1.000", "12,500", "999.999": how a thousand is grouped in Turkish.
bool groupedThousands(std::string_view text) {
    const size_t mark = text.find_first_of(".,");
    // For "12,500" the mark is at 2 and the size is 2 + 4. "1.000.000" does not match here and is
    // refused later as not a number.
    if (mark == std::string_view::npos || mark < 1 || mark > 3 || text.size() != mark + 4) return false;
    // "0.125" has the same shape but is a decimal fraction.
    if (text[0] == '0') return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != mark && !isDigit(text[i])) return false;
    return true;
}

// The refusal means something only while gb is empty; an accepted number still carries the default
// NotANumber.
struct LimitEntry {
    std::optional<double> gb;
    QuotaLimitRefusal refusal = QuotaLimitRefusal::NotANumber;
};

LimitEntry readLimit(std::string_view text) {
    if (groupedThousands(text)) return {std::nullopt, QuotaLimitRefusal::ThousandsSeparator};
    std::string number(text);
    for (char& ch : number)
        if (ch == ',') ch = '.';
    // Keeps out signs, blanks and the forms from_chars would accept, such as "1e3", "inf" and
    // "nan".
    if (number.empty() || number.find_first_not_of("0123456789.") != std::string::npos) return {};
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Parsing must use up the whole text: "1.2.3" reads as 1.2 and leaves ".3".
    if (error != std::errc() || end != number.data() + number.size()) return {};
    if (value > kMaxQuotaGB) return {};
    // 0 passes, because it turns the quota off. A value above the maximum was refused just before
    // as NotANumber.
    if (value > 0 && value < kMinQuotaGB) return {std::nullopt, QuotaLimitRefusal::BelowMinimum};
    return {value};
}

}  // namespace

std::optional<double> parseQuotaGB(std::string_view text) { return readLimit(text).gb; }

QuotaLimitRefusal quotaLimitRefusal(std::string_view text) { return readLimit(text).refusal; }

std::string formatQuotaGB(double gb) {
    char text[64];
    // Fixed notation keeps exponents, which readLimit refuses, out of the form. A number too long
    // for the buffer gives an empty text.
    const auto [end, error] = std::to_chars(text, text + sizeof text, gb, std::chars_format::fixed);
    return error == std::errc() ? std::string(text, end) : std::string();
}

std::optional<int> parseQuotaStartDay(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Leftover characters refuse the text, so "12a" is not taken as 12; from_chars also accepts no
    // leading blank or plus sign.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < 1 || value > kMaxQuotaStartDay) return std::nullopt;
    return value;
}

std::string daysLeftText(const QuotaStatus& s) {
    return std::to_string(s.daysLeft) + " gün kaldı";
}

}  // namespace vuko
