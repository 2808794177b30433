/*
 * Pins the exact Turkish wording made from quality figures: durations, percentages, round trips,
 * state sentences, the clipboard table, the tip suffix and the balloons. Strings are compared
 * whole, so a changed blank, separator or rounding fails a test. Views and outages are filled in
 * by hand and no tracker runs; the one text that needs the current time gets it as an argument.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "quality/quality_texts.hpp"
#include "tests/quality/probe_script.hpp"

namespace vuko::quality {
namespace {

TEST(QualityTexts, Durations) {
    // At most the two largest units appear and the rest is cut, not rounded: 3839 s is 1 h 3 min
    // 59 s and gives "1 sa 3 dk". A zero second unit is dropped, and a negative duration counts as
    // 0.
    const std::vector<std::pair<int64_t, std::string>> cases = {
        {-5, "0 sn"},         {0, "0 sn"},         {45, "45 sn"},        {59, "59 sn"},
        {60, "1 dk"},         {134, "2 dk 14 sn"}, {3599, "59 dk 59 sn"}, {3600, "1 sa"},
        {3780, "1 sa 3 dk"},  {3839, "1 sa 3 dk"}, {86399, "23 sa 59 dk"}, {86400, "1 gün"},
        {93600, "1 gün 2 sa"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(durationText(seconds), text) << seconds;
}

TEST(QualityTexts, AvailabilityNeverRoundsUpToWhole) {
    // The third decimal is cut: 0.99999 is 99.999 % and must stay "%99.99", since "%100.00" would
    // deny an outage. Ratios outside 0 to 1 are clamped, and NaN gives the dash.
    const std::vector<std::pair<double, std::string>> cases = {
        {1.0, "%100.00"},     {0.9995, "%99.95"}, {0.99999, "%99.99"}, {0.999951, "%99.99"},
        {1 - 1e-12, "%99.99"}, {0.5, "%50.00"},   {0.0, "%0.00"},      {-0.2, "%0.00"},
        {1.5, "%100.00"},     {NAN, "—"},
    };
    for (const auto& [ratio, text] : cases) EXPECT_EQ(availabilityText(ratio), text) << ratio;
}

TEST(QualityTexts, RoundTripsCausesAndStates) {
    EXPECT_EQ(rttText(std::nullopt), "—");
    EXPECT_EQ(rttText(0.0), "<1 ms");
    EXPECT_EQ(rttText(0.49), "<1 ms");
    // A half goes up; rounding half to even would print 22 here.
    EXPECT_EQ(rttText(22.5), "23 ms");
    EXPECT_EQ(rttText(1234.4), "1234 ms");
    EXPECT_EQ(causeText(OutageCause::modem), "Modem/yerel ağ");
    EXPECT_EQ(causeText(OutageCause::internet), "İnternet");
    EXPECT_EQ(causeText(OutageCause::noConnection), "Bağlantı yok");
    EXPECT_EQ(causeText(OutageCause::unknown), "Bilinmiyor");
    EXPECT_EQ(stateSentence(QualityState::off), "İzleme kapalı");
    EXPECT_EQ(stateSentence(QualityState::measuring), "Ölçülüyor…");
    EXPECT_EQ(stateSentence(QualityState::good), "Bağlantı iyi");
    EXPECT_EQ(stateSentence(QualityState::lossy), "Kayıp var");
    EXPECT_EQ(stateSentence(QualityState::modemUnreachable), "Modeme ulaşılamıyor");
    EXPECT_EQ(stateSentence(QualityState::internetUnreachable), "İnternete ulaşılamıyor; modem yanıt veriyor");
    EXPECT_EQ(stateSentence(QualityState::noConnection), "Bağlantı yok");
    EXPECT_EQ(stateSentence(QualityState::unreachable), "İnternete ulaşılamıyor");
}

// Newest first, each time in its own offset, the end empty while it goes on.
TEST(QualityTexts, TheClipboardList) {
    // Needed for the open outage alone: from 11:59:00 to 12:00:00 makes its 60 s.
    const ZonedTime now = localTime(12, 0, 0);
    const std::vector<Outage> outages = {
        {localTime(11, 59, 0), std::nullopt, OutageCause::unknown},
        {localTime(23, 59, 50, 14), localTime(0, 2, 4), OutageCause::modem},
        // Before a change of offset: shown in its own (+02:00).
        {ZonedTime::fromCivil({2026, 10, 20, 9, 0, 5, 0}, 7200), ZonedTime::fromCivil({2026, 10, 20, 9, 0, 50, 0}, 7200),
         OutageCause::internet},
    };
    // The open outage keeps its empty end field between two tabs, so the columns stay aligned. The
    // second row crosses midnight: 10 s before it and 124 s after make 134.
    EXPECT_EQ(outagesClipboardText(outages, now),
              "Başlangıç\tBitiş\tSüre (sn)\tNeden\r\n"
              "2026-12-15 11:59:00\t\t60\tBilinmiyor\r\n"
              "2026-12-14 23:59:50\t2026-12-15 00:02:04\t134\tModem/yerel ağ\r\n"
              "2026-10-20 09:00:05\t2026-10-20 09:00:50\t45\tİnternet\r\n");
    EXPECT_EQ(outagesClipboardText({}, now), "Başlangıç\tBitiş\tSüre (sn)\tNeden\r\n");
}

TEST(QualityTexts, TheTipSuffix) {
    // The same view is changed step by step, so earlier settings still hold in later checks.
    QualityView view;
    EXPECT_EQ(tipSuffix(view), "");  // off
    view.state = QualityState::measuring;
    EXPECT_EQ(tipSuffix(view), "");  // nothing measured yet
    view.state = QualityState::good;
    // The two averages differ so that a suffix built from the gateway's would show.
    view.targets[targetIndex(Target::internet)].lastMinute.avgMs = 22.6;
    view.targets[targetIndex(Target::gateway)].lastMinute.avgMs = 1;
    EXPECT_EQ(tipSuffix(view), " · Ping 23 ms");
    view.state = QualityState::modemUnreachable;
    // The averages are still set, yet an active outage replaces the ping.
    view.outageActive = true;
    EXPECT_EQ(tipSuffix(view), " · İnternet yok");
    // Off wins even though outageActive is still true.
    view.state = QualityState::off;
    EXPECT_EQ(tipSuffix(view), "");
}

TEST(QualityTexts, Balloons) {
    const Outage going{localTime(14, 7, 9), std::nullopt, OutageCause::modem};
    const Balloon started = noticeBalloon({OutageNotice::Kind::started, going});
    EXPECT_EQ(started.title, "İnternet kesildi");
    EXPECT_EQ(started.text, "Neden: Modem/yerel ağ · Başlangıç 14:07:09");
    // The copy keeps start and cause; 14:07:09 to 14:09:23 is 134 s, hence "2 dk 14 sn".
    Outage ended = going;
    ended.end = localTime(14, 9, 23);
    const Balloon back = noticeBalloon({OutageNotice::Kind::ended, ended});
    EXPECT_EQ(back.title, "İnternet geri geldi");
    EXPECT_EQ(back.text, "Kesinti 2 dk 14 sn sürdü · Neden: Modem/yerel ağ");
}

}  // namespace
}  // namespace vuko::quality
