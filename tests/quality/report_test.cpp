/*
 * Tests the quality report as HTML and as CSV against one fixed set of data. input() builds a
 * store of outages and hour summaries around a fixed clock of 15 December 12:30, with entries
 * placed inside, across and outside the periods. The tests render it for this month or the last 30
 * days and search the text for exact cells, or compare it whole for CSV.
 */
#include <gtest/gtest.h>

#include <string>

#include "quality/quality_report.hpp"
#include "tests/quality/probe_script.hpp"

namespace vuko::quality {
namespace {

// Rows of the day table: a cell holding a date alone.
size_t dayRows(const std::string& html) {
    size_t n = 0;
    // A date cell is "<td>" plus ten characters, so its end tag begins 14 characters on. A cell
    // with date and time has a blank there and is not counted.
    for (size_t at = html.find("<td>20"); at != std::string::npos; at = html.find("<td>20", at + 1))
        if (html.compare(at + 14, 5, "</td>") == 0) ++n;
    return n;
}

HourSummary hour(ZonedTime at, double measured, double outage, uint64_t sent, uint64_t lost, double avg) {
    HourSummary h;
    h.hour = at;
    h.measuredSeconds = measured;
    h.outageSeconds = outage;
    h.sent = sent;
    h.lost = lost;
    h.avgMs = avg;
    return h;
}

// Tests depend on these numbers, so a changed entry shifts expected percentages, rows and CSV
// lines. localTime takes the day and month after the time of day and defaults to 15 December.
ReportInput input(ReportPeriod period) {
    ReportInput in;
    in.period = period;
    in.now = localTime(12, 30, 0);  // 2026-12-15
    in.computer = "<PC & \"ev\">";
    in.gatewayAddress = "192.168.1.1";
    in.internetAddress = "1.1.1.1";
    auto& outages = in.store.outages;
    outages.push_back({localTime(8, 0, 0, 10, 11), localTime(8, 5, 0, 10, 11), OutageCause::modem});  // Nov 10
    // Begins a minute before December and ends a minute into it, so it belongs to this month by
    // its end alone.
    outages.push_back({localTime(23, 59, 0, 30, 11), localTime(0, 1, 0, 1, 12), OutageCause::internet});
    outages.push_back({localTime(9, 0, 0, 14), localTime(9, 0, 45, 14), OutageCause::noConnection});
    // Still going on: its length is counted up to now, from 12:29 to 12:30, and comes out as 60 s.
    outages.push_back({localTime(12, 29, 0), std::nullopt, OutageCause::unknown});
    auto& internet = in.store.hours[targetIndex(Target::internet)];
    // 45 s of 3600 leave 98.75 % available, and 23 lost of 1800 sent make 1.3 %, the values looked
    // for in the HTML.
    internet.push_back(hour(localTime(9, 0, 0, 14), 3600, 45, 1800, 23, 21));
    internet.push_back(hour(localTime(12, 0, 0), 1800, 60, 900, 30, 30));
    internet.push_back(hour(localTime(12, 0, 0, 1, 11), 3600, 0, 1800, 0, 500));  // before the month
    in.store.hours[targetIndex(Target::gateway)].push_back(hour(localTime(9, 0, 0, 14), 0, 0, 1800, 0, 1));
    return in;
}

TEST(QualityReport, BaseNameFromTheClock) {
    // The arguments are 07:05:09 on 3 February; each part of the name is padded to two digits.
    EXPECT_EQ(qualityReportBaseName(localTime(7, 5, 9, 3, 2)), "internet-kalitesi-20260203-070509");
}

TEST(QualityReport, HtmlHoldsThePeriodInTurkishAndEscaped) {
    const std::string html = qualityReportHtml(input(ReportPeriod::thisMonth));
    EXPECT_EQ(html.rfind("<!doctype html><html lang=\"tr\"><meta charset=\"utf-8\">", 0), 0u);
    EXPECT_NE(html.find("@media print"), std::string::npos);
    // The computer name holds a bracket, an ampersand and quotes, so unescaped output would break
    // the page; the next check makes sure the raw form is nowhere.
    EXPECT_NE(html.find("&lt;PC &amp; &#34;ev&#34;&gt;"), std::string::npos);
    EXPECT_EQ(html.find("<PC"), std::string::npos);
    EXPECT_NE(html.find("Bu ay: 2026-12-01 – 2026-12-15"), std::string::npos);
    EXPECT_NE(html.find("192.168.1.1"), std::string::npos);
    // Fifteen days, one row each.
    EXPECT_EQ(dayRows(html), 15u);
    // The 14th: 45 s of 3600; today: 60 s of 1800.
    EXPECT_NE(html.find("<td>2026-12-14</td><td class=\"n\">%98.75</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>2026-12-15</td><td class=\"n\">%96.67</td>"), std::string::npos);
    // A day without measurements says so instead of showing 100 % or 0 %.
    EXPECT_NE(html.find("<td>2026-12-13</td><td class=\"n\">ölçüm yok</td>"), std::string::npos);
    // Three outages reach into December, newest first; November's 10th does not.
    EXPECT_NE(html.find("<td>2026-12-15 12:29:00</td><td>sürüyor</td><td class=\"n\">1 dk</td>"),
              std::string::npos);
    EXPECT_LT(html.find("2026-12-14 09:00:00"), html.find("2026-11-30 23:59:00"));
    EXPECT_EQ(html.find("2026-11-10 08:00:00"), std::string::npos);
    // The hours of the day, weighted: 09:00 of both targets.
    EXPECT_NE(html.find("<td>09:00</td><td class=\"n\">1 ms</td><td class=\"n\">%0.0</td>"
                        "<td class=\"n\">21 ms</td><td class=\"n\">%1.3</td>"),
              std::string::npos);
    EXPECT_EQ(html.find("500 ms"), std::string::npos);
}

TEST(QualityReport, TheLastThirtyDaysReachIntoTheMonthBefore) {
    const std::string html = qualityReportHtml(input(ReportPeriod::last30Days));
    // Both ends count: 15 days from 16 to 30 November and 15 in December.
    EXPECT_NE(html.find("Son 30 gün: 2026-11-16 – 2026-12-15"), std::string::npos);
    EXPECT_EQ(dayRows(html), 30u);
    EXPECT_EQ(html.find("2026-11-10 08:00:00"), std::string::npos);
    EXPECT_NE(html.find("2026-11-30 23:59:00"), std::string::npos);
}

// The columns of the clipboard, as the audit's CSV: mark, commas, LF.
TEST(QualityReport, CsvOfThePeriodsOutages) {
    // The ongoing outage has an empty end but a length up to now. The one across the month's start
    // keeps its full 120 s and is not cut at midnight.
    EXPECT_EQ(qualityReportCsv(input(ReportPeriod::thisMonth)),
              "\xEF\xBB\xBF"
              "Başlangıç,Bitiş,Süre (sn),Neden\n"
              "2026-12-15 12:29:00,,60,Bilinmiyor\n"
              "2026-12-14 09:00:00,2026-12-14 09:00:45,45,Bağlantı yok\n"
              "2026-11-30 23:59:00,2026-12-01 00:01:00,120,İnternet\n");
}

}  // namespace
}  // namespace vuko::quality
