/*
 * Builds the Turkish wording for connection states, outages and figures. The functions share no
 * state and work from their arguments alone; the current time is passed in where an outage may
 * still be going on. The clipboard rows, the tray suffix and the balloons are put together from
 * the smaller texts, so a changed word or format there shows in them too.
 */
#include "quality/quality_texts.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace vuko::quality {

namespace {

std::string clockTime(const ZonedTime& t) {
    const CivilTime c = t.civil();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", c.hour, c.minute, c.second);
    return text;
}

// "3 sa" or "3 sa 5 dk": the smaller unit is left out when it is zero.
std::string twoUnits(int64_t big, const char* bigUnit, int64_t small, const char* smallUnit) {
    std::string out = std::to_string(big);
    out += ' ';
    out += bigUnit;
    if (small > 0) {
        out += ' ';
        out += std::to_string(small);
        out += ' ';
        out += smallUnit;
    }
    return out;
}

}  // namespace

std::string localDateTimeText(const ZonedTime& t) {
    const CivilTime c = t.civil();
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d %02d:%02d:%02d", static_cast<long long>(c.year), c.month, c.day,
                  c.hour, c.minute, c.second);
    return text;
}

std::string causeText(OutageCause cause) {
    switch (cause) {
        case OutageCause::modem: return "Modem/yerel ağ";
        case OutageCause::internet: return "İnternet";
        case OutageCause::noConnection: return "Bağlantı yok";
        // The unknown cause leaves the switch and shares the final text with a value outside the
        // enum.
        case OutageCause::unknown: break;
    }
    return "Bilinmiyor";
}

std::string stateSentence(QualityState state) {
    switch (state) {
        case QualityState::off: return "İzleme kapalı";
        case QualityState::measuring: return "Ölçülüyor…";
        case QualityState::good: return "Bağlantı iyi";
        case QualityState::lossy: return "Kayıp var";
        case QualityState::modemUnreachable: return "Modeme ulaşılamıyor";
        case QualityState::internetUnreachable: return "İnternete ulaşılamıyor; modem yanıt veriyor";
        case QualityState::noConnection: return "Bağlantı yok";
        case QualityState::unreachable: break;
    }
    return "İnternete ulaşılamıyor";
}

// Only the two largest units are shown and the rest is cut off, not rounded: 134 gives "2 dk 14
// sn", and 90061, a day, an hour, a minute and a second, gives "1 gün 1 sa".
std::string durationText(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    if (seconds < 60) return std::to_string(seconds) + " sn";
    if (seconds < 3600) return twoUnits(seconds / 60, "dk", seconds % 60, "sn");
    if (seconds < 86400) return twoUnits(seconds / 3600, "sa", seconds % 3600 / 60, "dk");
    return twoUnits(seconds / 86400, "gün", seconds % 86400 / 3600, "sa");
}

// NaN stands for no figure and becomes a dash. A ratio of 0.99996 is 99.996 percent, which two
// decimals round to "100.00", so it is shown as "%99.99".
std::string availabilityText(double ratio) {
    if (std::isnan(ratio)) return "—";
    const double percent = std::clamp(ratio, 0.0, 1.0) * 100;
    char text[32];
    // Unlike printf, to_chars ignores the locale, so the decimal sign is a point and the
    // comparison with "100.00" below holds everywhere.
    const auto end = std::to_chars(text, text + sizeof text, percent, std::chars_format::fixed, 2).ptr;
    std::string figure(text, end);
    // Any time without the internet must not read as a whole 100.
    if (ratio < 1 && figure == "100.00") figure = "99.99";
    return "%" + figure;
}

std::string rttText(std::optional<double> ms) {
    if (!ms || !std::isfinite(*ms)) return "—";
    // Rounds to the nearest millisecond: 0.4 becomes 0 and reads "<1 ms", while 0.5 becomes 1. A
    // negative value counts as zero.
    const long long rounded = std::llround(std::max(*ms, 0.0));
    // Round trips inside the home network are under a millisecond.
    if (rounded < 1) return "<1 ms";
    return std::to_string(rounded) + " ms";
}

int64_t outageSeconds(const Outage& outage, ZonedTime now) {
    const ZonedTime end = outage.end.value_or(now);
    int64_t seconds = end.unixSeconds - outage.start.unixSeconds;
    // Borrows a second when the end's fraction is the smaller one: from 10.9 to 13.1 the whole
    // seconds differ by 3, but only 2 full seconds passed.
    if (end.nanos < outage.start.nanos) --seconds;
    // A clock set back during an outage can put the end before the start; that reads as zero.
    return std::max<int64_t>(seconds, 0);
}

std::string outagesClipboardText(const std::vector<Outage>& newestFirst, ZonedTime now) {
    std::string out = "Başlangıç\tBitiş\tSüre (sn)\tNeden\r\n";
    // The rows keep the order of the list, which the caller must already have sorted newest first.
    for (const Outage& o : newestFirst) {
        out += localDateTimeText(o.start);
        out += '\t';
        if (o.end) out += localDateTimeText(*o.end);
        out += '\t';
        out += std::to_string(outageSeconds(o, now));
        out += '\t';
        out += causeText(o.cause);
        out += "\r\n";
    }
    return out;
}

std::string tipSuffix(const QualityView& view) {
    if (view.state == QualityState::off) return "";
    // An outage comes before the ping, since the last minute may still hold an average from before
    // it began.
    if (view.outageActive) return " · İnternet yok";
    const auto& avg = view.targets[targetIndex(Target::internet)].lastMinute.avgMs;
    if (!avg) return "";
    return " · Ping " + rttText(avg);
}

Balloon noticeBalloon(const OutageNotice& notice) {
    const Outage& o = notice.outage;
    if (notice.kind == OutageNotice::Kind::started)
        return {"İnternet kesildi", "Neden: " + causeText(o.cause) + " · Başlangıç " + clockTime(o.start)};
    // An ended notice that carries no end falls back to its start and so reads as "0 sn".
    return {"İnternet geri geldi",
            "Kesinti " + durationText(outageSeconds(o, o.end.value_or(o.start))) + " sürdü · Neden: " +
                causeText(o.cause)};
}

}  // namespace vuko::quality
