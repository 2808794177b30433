/*
 * Makes the quality report's HTML page, CSV text and base file name from one ReportInput, without
 * touching the disk. Both forms select outages through periodOf and periodOutages, so they list
 * the same ones in the same order. The HTML also adds the stored hours into Totals by day, by hour
 * of the day and over the whole period, then prints the tables from those sums. The clock is
 * in.now throughout, so an outage still going on is measured to the same moment everywhere.
 */
#include "quality/quality_report.hpp"

#include <algorithm>
#include <cstdio>
#include <map>

#include "quality/quality_texts.hpp"
#include "reports/csv_report.hpp"
#include "reports/html_report.hpp"

namespace vuko::quality {

namespace {

// Turns the local calendar date into a running number, so days can be compared and stepped through
// by adding one, across month ends too.
int64_t dayNumber(const ZonedTime& t) {
    const CivilTime c = t.civil();
    return daysFromCivil(c.year, c.month, c.day);
}

std::string dateText(int64_t day) {
    int64_t y;
    int m, d;
    civilFromDays(day, y, m, d);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(y), m, d);
    return text;
}

// The local days of the period, both ends included, by the report's clock.
struct Period {
    int64_t firstDay, lastDay;
    const char* name;
};

Period periodOf(const ReportInput& in) {
    const int64_t today = dayNumber(in.now);
    // Both ends count, so today and the 29 days before it make 30.
    if (in.period == ReportPeriod::last30Days) return {today - 29, today, "Son 30 gün"};
    const CivilTime c = in.now.civil();
    return {daysFromCivil(c.year, c.month, 1), today, "Bu ay"};
}

bool inPeriod(const Period& p, int64_t day) { return day >= p.firstDay && day <= p.lastDay; }

// The period's outages, newest first; one that began before the period
// and reaches into it belongs to it.
std::vector<Outage> periodOutages(const ReportInput& in, const Period& p) {
    std::vector<Outage> out;
    // Keeps an outage that overlaps the period at either end; one still going on is taken to reach
    // in.now. With a period from the 1st to the 15th, an outage from the evening before the 1st
    // until that night is kept.
    for (const Outage& o : in.store.outages)
        if (dayNumber(o.start) <= p.lastDay && dayNumber(o.end.value_or(in.now)) >= p.firstDay) out.push_back(o);
    // The swapped arguments put the latest start first, and the stable sort leaves outages with
    // equal starts in stored order.
    std::stable_sort(out.begin(), out.end(), [](const Outage& a, const Outage& b) { return b.start.before(a.start); });
    return out;
}

// Hours added up: round trips weighted by their replies, loss by probes sent.
struct Totals {
    double measured = 0, outage = 0;
    uint64_t sent = 0, lost = 0, answered = 0;
    double rttSum = 0;

    void add(const HourSummary& h) {
        measured += h.measuredSeconds;
        outage += h.outageSeconds;
        sent += h.sent;
        // Capped so that a stored hour claiming more losses than probes cannot push the loss over
        // 100%.
        lost += std::min(h.lost, h.sent);
        // The test also keeps the unsigned subtraction from wrapping. Weighting matters when hours
        // differ: 90 replies at 20 ms and 10 at 40 ms give 2200 / 100 = 22 ms, not 30.
        if (h.avgMs && h.sent > h.lost) {
            answered += h.sent - h.lost;
            rttSum += *h.avgMs * double(h.sent - h.lost);
        }
    }
    std::string availability() const {
        // Nothing measured gives a text instead of a division by zero, and the cap keeps the share
        // from going below 0. With 3600 seconds measured and 36 in an outage the share is 0.99.
        return measured > 0 ? availabilityText(1 - std::min(outage, measured) / measured) : "ölçüm yok";
    }
    std::string rtt() const { return answered ? rttText(rttSum / double(answered)) : "—"; }
    std::string loss() const {
        if (!sent) return "—";
        char text[32];
        // The percent sign comes first, as Turkish writes it: 3 lost of 200 sent gives %1.5.
        std::snprintf(text, sizeof text, "%%%.1f", 100.0 * double(lost) / double(sent));
        return text;
    }
};

constexpr std::string_view kHead =
    "<!doctype html><html lang=\"tr\"><meta charset=\"utf-8\">"
    "<title>İnternet Kalitesi Raporu</title><style>"
    "body{font-family:Segoe UI,Arial,sans-serif;color:#17303b;max-width:880px;margin:35px auto;padding:20px}"
    "h1{color:#047f88}"
    "h2{border-bottom:2px solid #07bbc3;padding-bottom:7px;margin-top:30px}"
    "table{width:100%;border-collapse:collapse}"
    "td,th{padding:6px 9px;border-bottom:1px solid #ddd;text-align:left;overflow-wrap:anywhere}"
    "td.n,th.n{text-align:right}"
    "tr.bad td{color:#b3261e}"
    "small{color:#666}"
    " @media print{body{margin:0;max-width:none}h2{break-after:avoid}tr{break-inside:avoid}}"
    "</style>"
    "<h1>İnternet Kalitesi Raporu</h1>";

// Cell text is escaped here, so callers pass it plain; escaping it beforehand would show the
// entities on the page.
void appendCell(std::string& out, std::string_view text, bool number) {
    out += number ? "<td class=\"n\">" : "<td>";
    appendHtmlEscaped(out, text);
    out += "</td>";
}

// The first `texts` cells are text, the rest figures aligned right.
void appendRow(std::string& out, std::initializer_list<std::string_view> cells, size_t texts, bool bad = false) {
    out += bad ? "<tr class=\"bad\">" : "<tr>";
    size_t i = 0;
    // The position decides the alignment: with `texts` 1, cell 0 is text and the cells from 1 on
    // are figures.
    for (std::string_view cell : cells) appendCell(out, cell, i++ >= texts);
    out += "</tr>";
}

// Takes the same `texts` count as the rows below it, so that headings line up with their columns.
void appendHeader(std::string& out, std::initializer_list<std::string_view> cells, size_t texts) {
    out += "<tr>";
    size_t i = 0;
    for (std::string_view cell : cells) {
        out += i++ >= texts ? "<th class=\"n\">" : "<th>";
        appendHtmlEscaped(out, cell);
        out += "</th>";
    }
    out += "</tr>";
}

void appendFact(std::string& out, std::string_view label, std::string_view value) {
    appendRow(out, {label, value}, 2);
}

}  // namespace

// Zero-padded fields with the largest unit first make the names sort by time.
std::string qualityReportBaseName(ZonedTime now) {
    const CivilTime c = now.civil();
    char text[64];
    std::snprintf(text, sizeof text, "internet-kalitesi-%04lld%02d%02d-%02d%02d%02d", static_cast<long long>(c.year),
                  c.month, c.day, c.hour, c.minute, c.second);
    return text;
}

std::string qualityReportHtml(const ReportInput& in) {
    const Period period = periodOf(in);
    const std::vector<Outage> outages = periodOutages(in, period);

    // Holds only days that have stored hours; the daily table fills the gaps itself.
    std::map<int64_t, Totals> days;  // internet host, by local day
    Totals whole;
    for (const HourSummary& h : in.store.hours[targetIndex(Target::internet)]) {
        const int64_t day = dayNumber(h.hour);
        if (!inPeriod(period, day)) continue;
        days[day].add(h);
        whole.add(h);
    }
    // By the hour of the day, for "which hour is worst".
    std::array<std::array<Totals, 24>, kTargetCount> byHour{};
    // Hours of different days fall into the same slot: 14:00 of each day in the period adds to
    // slot 14, separately for each target.
    for (size_t t = 0; t < kTargetCount; ++t)
        for (const HourSummary& h : in.store.hours[t])
            if (inPeriod(period, dayNumber(h.hour))) byHour[t][size_t(h.hour.civil().hour)].add(h);

    std::string out(kHead);
    out += "<table>";
    appendFact(out, "Dönem", std::string(period.name) + ": " + dateText(period.firstDay) + " – " +
                                 dateText(period.lastDay));
    appendFact(out, "Oluşturulma", localDateTimeText(in.now));
    if (!in.computer.empty()) appendFact(out, "Bilgisayar", in.computer);
    appendFact(out, "Modem (ağ geçidi)", in.gatewayAddress.empty() ? "bilinmiyor" : in.gatewayAddress);
    appendFact(out, "İnternet adresi", in.internetAddress.empty() ? "bilinmiyor" : in.internetAddress);
    appendFact(out, "Erişilebilirlik", whole.availability());
    int64_t outageTotal = 0;
    // Passing in.now gives an outage without an end a length up to the report's moment.
    for (const Outage& o : outages) outageTotal += outageSeconds(o, in.now);
    appendFact(out, "Kesintiler", std::to_string(outages.size()) + " kesinti, toplam " + durationText(outageTotal));
    out += "</table>";

    out += "<h2>Günlük erişilebilirlik</h2><table>";
    appendHeader(out, {"Tarih", "Erişilebilirlik", "Kesinti", "Ortalama ping", "Kayıp"}, 1);
    // Goes through the calendar, not the map, so a day without measurements still gets its row.
    for (int64_t day = period.firstDay; day <= period.lastDay; ++day) {
        const auto it = days.find(day);
        // A missing day gets empty Totals, which print as no measurement and dashes. Using find
        // avoids adding the day to the map.
        const Totals t = it == days.end() ? Totals{} : it->second;
        // The cells are views of temporary strings that live until this call ends, so appendRow
        // must write them out and not keep them. The outage cell shows a dash when nothing was
        // measured, which differs from a measured day with zero seconds. Any outage time marks the
        // row as bad.
        appendRow(out,
                  {dateText(day), t.availability(), t.measured > 0 ? durationText(int64_t(t.outage)) : "—", t.rtt(),
                   t.loss()},
                  1, t.outage > 0);
    }
    out += "</table>";

    out += "<h2>Kesintiler</h2>";
    if (outages.empty()) {
        out += "<p>Bu dönemde kesinti olmadı.</p>";
    } else {
        out += "<table>";
        appendHeader(out, {"Başlangıç", "Bitiş", "Süre", "Neden"}, 2);
        for (const Outage& o : outages)
            appendRow(out,
                      {localDateTimeText(o.start), o.end ? localDateTimeText(*o.end) : "sürüyor",
                       durationText(outageSeconds(o, in.now)), causeText(o.cause)},
                      2);
        out += "</table>";
    }

    out += "<h2>Saatlere göre ortalamalar</h2><table>";
    appendHeader(out, {"Saat", "Modem ping", "Modem kayıp", "İnternet ping", "İnternet kayıp"}, 1);
    for (size_t hour = 0; hour < 24; ++hour) {
        const Totals& g = byHour[targetIndex(Target::gateway)][hour];
        const Totals& i = byHour[targetIndex(Target::internet)][hour];
        // An hour is skipped only when neither target was probed; with no gateway known, the
        // internet figures still get their row.
        if (!g.sent && !i.sent) continue;
        char label[16];
        std::snprintf(label, sizeof label, "%02zu:00", hour);
        appendRow(out, {label, g.rtt(), g.loss(), i.rtt(), i.loss()}, 1);
    }
    out += "</table>";

    out += "<p><small>Erişilebilirlik, ölçülen sürenin kesintisiz geçen payıdır; bilgisayarın kapalı ya da "
           "uykuda olduğu süre sayılmaz. Kesinti: internet adresine art arda en az 3 yoklamanın yanıtsız "
           "kalması; yanıt gelince biter. Neden \"Modem/yerel ağ\": modem de yanıt vermedi; \"İnternet\": "
           "modem yanıt verdi. Vuko Ruzedivoru</small></p></html>";
    return out;
}

// Four columns, one line per outage, with the length as plain seconds so a spreadsheet can add it
// up.
std::string qualityReportCsv(const ReportInput& in) {
    // The columns of the copied outage list; byte-order mark and quoting
    // as the audit's CSV report.
    std::string out = "\xEF\xBB\xBF";
    // Each of these three is followed by a comma; the last heading stands apart so that the line
    // does not end in one.
    for (std::string_view header : {"Başlangıç", "Bitiş", "Süre (sn)"}) {
        appendCsvField(out, header);
        out += ',';
    }
    appendCsvField(out, "Neden");
    out += '\n';
    // The returned vector holds copies and lives for the whole loop, though the Period it was made
    // from is already gone.
    for (const Outage& o : periodOutages(in, periodOf(in))) {
        appendCsvField(out, localDateTimeText(o.start));
        out += ',';
        // An outage still going on leaves this field empty, but the comma after it is written all
        // the same, so the later columns keep their places.
        if (o.end) appendCsvField(out, localDateTimeText(*o.end));
        out += ',';
        out += std::to_string(outageSeconds(o, in.now));
        out += ',';
        appendCsvField(out, causeText(o.cause));
        out += '\n';
    }
    return out;
}

}  // namespace vuko::quality
