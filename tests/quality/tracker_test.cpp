/*
 * Feeds scripted probe rounds to a QualityTracker and checks what it derives from them: outages
 * with their causes, figures, hour sums, the minute timeline and the state. Rounds carry their own
 * times and the views get theirs as an argument, so nothing waits or reads the clock. A script
 * becomes rounds through roundsOf, run adds them in order, and the results are read from view, for
 * display, or store, for saving. Restart tests hand one tracker's store to the next. The view
 * lists outages newest first, the store oldest first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "quality/quality_store.hpp"
#include "quality/quality_texts.hpp"
#include "quality/tracker.hpp"
#include "tests/quality/probe_script.hpp"

namespace vuko::quality {
namespace {

// Seconds between scripted rounds. The tracker and roundsOf must get the same value; without a
// gap, the round at index i then lies at second 2 * i.
constexpr int kInterval = 2;

// Times are relative to the first round, so a case can be read off its script. In "rrxxxrr" the
// first loss has index 2 and the next reply index 5, which gives start 4 and end 10.
struct ExpectedOutage {
    int64_t start, end;  // seconds after the first round
    OutageCause cause;
};

struct SequenceCase {
    const char* name;
    const char* script;
    std::vector<ExpectedOutage> outages;  // oldest first
    // Closes the session after the last round, for a script that stops in the middle of an outage.
    bool endSession = false;
};

// The session is left open, so a caller that needs an outage closed at the last round must call
// endSession itself. What stored holds is the history of an earlier run.
QualityTracker run(const std::vector<ProbeRound>& rounds, QualityStore stored = {}) {
    QualityTracker tracker(std::move(stored), std::chrono::seconds(kInterval));
    for (const ProbeRound& r : rounds) tracker.add(r);
    return tracker;
}

TEST(QualityTracker, ProbeSequencesMakeTheirOutages) {
    // Three failed rounds in a row make an outage, dated back to the first of them; a round
    // without a route counts towards the three. The cause depends on the whole outage: one gateway
    // answer in "XXx" turns modem into internet, and one "n" after "xx" gives noConnection. A
    // gateway that never answered before can't be blamed, so "ggggXXX" stays unknown. A gap also
    // breaks the run of losses: "xx_x" makes none.
    const std::vector<SequenceCase> cases = {
        {"single losses", "rrxrrxrrxr", {}},
        {"two in a row", "rrxxrrxxrr", {}},
        {"three in a row, the gateway answering", "rrxxxrr", {{4, 10, OutageCause::internet}}},
        {"the gateway down too", "rrXXXXrr", {{4, 12, OutageCause::modem}}},
        {"the gateway answers again during it", "rrXXxrr", {{4, 10, OutageCause::internet}}},
        {"no route", "rrnnnnrr", {{4, 12, OutageCause::noConnection}}},
        {"no route after two losses", "rrxxnrr", {{4, 10, OutageCause::noConnection}}},
        {"a gateway that never answers ping", "ggggXXXgg", {{8, 14, OutageCause::unknown}}},
        {"no gateway known", "ssuuuss", {{4, 10, OutageCause::unknown}}},
        // Sleep: the outage ends at the last round before the gap.
        {"a sleep gap during an outage", "rrxxxx_rrxrr", {{4, 10, OutageCause::internet}}},
        {"a sleep gap between two losses and one", "rrxx_xrr", {}},
        {"two outages", "rxxxrrXXXXr", {{2, 8, OutageCause::internet}, {12, 20, OutageCause::modem}}},
        {"going on at the session's end", "rrxxxxx", {{4, 12, OutageCause::internet}}, true},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ZonedTime t0 = localTime(10, 0, 0);
        QualityTracker tracker = run(roundsOf(c.script, t0, kInterval));
        if (c.endSession) tracker.endSession();
        const QualityStore store = tracker.store();
        // Stops this test on a wrong count, before the loop indexes both lists.
        ASSERT_EQ(store.outages.size(), c.outages.size());
        for (size_t i = 0; i < c.outages.size(); ++i) {
            const Outage& o = store.outages[i];
            EXPECT_EQ(o.start.unixSeconds - t0.unixSeconds, c.outages[i].start) << i;
            ASSERT_TRUE(o.end.has_value()) << i;
            // A gap counts 10 intervals without a round.
            EXPECT_EQ(o.end->unixSeconds - t0.unixSeconds, c.outages[i].end) << i;
            EXPECT_EQ(o.cause, c.outages[i].cause) << i;
        }
        // Ten minutes after the start, well past the last round, no outage may look active, and
        // the count since the start matches because these trackers began with an empty store.
        const QualityView view = tracker.view(later(t0, 600));
        EXPECT_FALSE(view.outageActive);
        EXPECT_EQ(view.outagesSinceStart, c.outages.size());
    }
}

TEST(QualityTracker, AnOutageGoingOnStaysOpenAndCountsAsLost) {
    const ZonedTime t0 = localTime(10, 0, 0);
    // Forty replies fill seconds 0 to 78, so the first loss is at 80 and the sixth at 90, the time
    // of the view. The long lead of replies takes the tracker past its first minute of measuring.
    QualityTracker tracker = run(roundsOf(std::string(40, 'r') + "xxxxxx", t0, kInterval));
    const ZonedTime now = later(t0, 90);
    const QualityView view = tracker.view(now);
    ASSERT_TRUE(view.outageActive);
    ASSERT_FALSE(view.outages.empty());
    EXPECT_FALSE(view.outages.front().end.has_value());
    EXPECT_EQ(view.outages.front().start.unixSeconds, t0.unixSeconds + 80);
    // The gateway still answers in an "x" round, so the state names the internet and not the
    // modem.
    EXPECT_EQ(view.state, QualityState::internetUnreachable);
    // Stored without an end, so a restart knows it went on.
    EXPECT_FALSE(tracker.store().outages.back().end.has_value());
}

// The figures of the last minute, with older rounds only in the hour's.
TEST(QualityTracker, JitterLossAndRoundTripArithmetic) {
    const ZonedTime t0 = localTime(10, 0, 0);
    // Every 12 s: the last minute holds five rounds.
    QualityTracker tracker({}, std::chrono::seconds(12));
    // An empty internetMs is a probe that was sent and lost. The gateway replies throughout, so
    // the losses stay the internet target's own.
    const auto round = [&](int64_t second, std::optional<double> internetMs) {
        ProbeRound r;
        r.at = later(t0, second);
        r.internet = Echo{true, internetMs};
        r.gateway = Echo{true, 1.0};
        tracker.add(r);
    };
    // Ten replies at seconds 0 to 108, slow enough to spoil the minute's figures if one leaked in.
    for (int64_t s = 0; s < 120; s += 12) round(s, 1000);
    const std::vector<std::optional<double>> lastMinute = {10, 20, std::nullopt, 10, 40};
    for (size_t i = 0; i < lastMinute.size(); ++i) round(120 + 12 * int64_t(i), lastMinute[i]);
    // The time of the last round. The round at 108 is exactly 60 s old and must be outside the
    // minute, leaving those at 120 to 168.
    const ZonedTime now = later(t0, 168);
    const QualityView view = tracker.view(now);
    const TargetFigures& f = view.targets[targetIndex(Target::internet)];
    // Successive replies in the minute: |20-10| + |10-20| + |40-10| over 3.
    EXPECT_EQ(f.jitterMs, std::optional<double>(50.0 / 3));
    // One lost of five sent.
    EXPECT_EQ(f.lossPercent, std::optional<double>(20));
    EXPECT_EQ(f.lastMs, std::optional<double>(40));
    // A lost probe has no time and isn't averaged as zero: (10 + 20 + 10 + 40) / 4 = 20.
    EXPECT_EQ(f.lastMinute.avgMs, std::optional<double>(20));
    EXPECT_EQ(f.lastMinute.minMs, std::optional<double>(10));
    EXPECT_EQ(f.lastMinute.maxMs, std::optional<double>(40));
    // Ten replies of 1000 ms and four that sum to 80 ms, over 14 replies; the lost probe is left
    // out of the divisor.
    EXPECT_EQ(f.lastHour.avgMs, std::optional<double>((10 * 1000.0 + 80) / 14));
    EXPECT_EQ(f.lastHour.maxMs, std::optional<double>(1000));
    EXPECT_EQ(f.sentSinceStart, 15u);
    EXPECT_EQ(f.lostSinceStart, 1u);
    EXPECT_EQ(view.lastHour[targetIndex(Target::internet)].size(), 15u);
    // Lost probes keep their place in the series as empty entries. Index 12 is the third round
    // after the ten slow ones.
    EXPECT_EQ(view.lastHour[targetIndex(Target::internet)][12], std::nullopt);
    EXPECT_EQ(view.targets[targetIndex(Target::gateway)].lossPercent, std::optional<double>(0));
    // A loss that made no outage gives lossy.
    EXPECT_EQ(view.state, QualityState::lossy);

    const HourSummary hour = tracker.store().hours[targetIndex(Target::internet)].back();
    EXPECT_EQ(hour.sent, 15u);
    EXPECT_EQ(hour.lost, 1u);
    // Time runs from the first round to the last: 14 steps of 12 s, not 15.
    EXPECT_DOUBLE_EQ(hour.measuredSeconds, 168);
    // Over the hour every pair of successive replies counts: |10-1000| too.
    ASSERT_TRUE(hour.jitterMs);
    // 14 replies make 13 pairs. The nine among the slow replies add 0, the step from 1000 to 10
    // adds 990, and the minute's own pairs add 10 + 10 + 30. The lost probe is skipped, so 20 and
    // the next 10 form a pair.
    EXPECT_DOUBLE_EQ(*hour.jitterMs, (990.0 + 50) / 13);
}

// One start date with the availabilities expected at the end of the same two-minute script.
struct MidnightCase {
    const char* name;
    ZonedTime start;  // the first round, 60 s before midnight
    // Ratios from 0 to 1, over measured time and not over the whole day or month.
    double today, month;
    // Seconds of the outage that belong to the hour before midnight.
    double yesterdayOutage;
};

// 23:59:00 to 00:00:58 every 2 s, the internet host silent from 23:59:40
// until the reply at 00:00:20: 20 s of the outage on each day.
TEST(QualityTracker, AvailabilitySplitsAnOutageAcrossMidnightAndAMonthsEnd) {
    // Today has 58 s measured and 20 s out. In mid-month the month adds yesterday's minute: 40 s
    // out of 118. On a month's last day yesterday belongs to the old month, so month and today are
    // equal.
    const std::vector<MidnightCase> cases = {
        {"midnight", localTime(23, 59, 0, 15), 1 - 20.0 / 58, 1 - 40.0 / 118, 20},
        {"the month's end", localTime(23, 59, 0, 31, 1, 2027), 1 - 20.0 / 58, 1 - 20.0 / 58, 20},
        {"the year's end", localTime(23, 59, 0, 31, 12, 2026), 1 - 20.0 / 58, 1 - 20.0 / 58, 20},
    };
    for (const MidnightCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string script(60, 'r');
        // Index 20 is 23:59:40 and index 39 is 00:00:18; the reply at index 40 ends the outage.
        for (int i = 20; i < 40; ++i) script[size_t(i)] = 'x';
        QualityTracker tracker = run(roundsOf(script, c.start, kInterval));
        const ZonedTime now = later(c.start, 118);
        const QualityView view = tracker.view(now);
        ASSERT_TRUE(view.availabilityToday && view.availabilityMonth);
        EXPECT_NEAR(*view.availabilityToday, c.today, 1e-12);
        EXPECT_NEAR(*view.availabilityMonth, c.month, 1e-12);
        const QualityStore store = tracker.store();
        const auto& hours = store.hours[targetIndex(Target::internet)];
        // Checked before indexing: one summary for the hour from 23:00 and one for the hour from
        // 00:00.
        ASSERT_EQ(hours.size(), 2u);
        EXPECT_EQ(hours[0].hour.civil().hour, 23);
        // The step between rounds is credited up to midnight, so the old hour gets its full 60 s.
        EXPECT_DOUBLE_EQ(hours[0].measuredSeconds, 60);
        EXPECT_DOUBLE_EQ(hours[0].outageSeconds, c.yesterdayOutage);
        EXPECT_DOUBLE_EQ(hours[1].outageSeconds, 20);
        // The split affects the hour sums alone; the outage itself stays one record of 40 s.
        ASSERT_EQ(store.outages.size(), 1u);
        EXPECT_EQ(outageSeconds(store.outages[0], now), 40);
    }
}

// A gap is neither measured nor an outage.
TEST(QualityTracker, ASleepGapIsNotCounted) {
    const ZonedTime t0 = localTime(10, 0, 0);
    // The last round before the gap is at second 10 and the next at 32. Those 22 s must enter
    // neither sum, or a night of sleep would read as measured time or as an outage.
    QualityTracker tracker = run(roundsOf("rrxxxx_rr", t0, kInterval));
    const HourSummary hour = tracker.store().hours[targetIndex(Target::internet)].back();
    // Rounds at 0..10 and at 32, 34: 10 s + 2 s measured, 6 s of outage.
    EXPECT_DOUBLE_EQ(hour.measuredSeconds, 12);
    EXPECT_DOUBLE_EQ(hour.outageSeconds, 6);
    // The first minute after the wake-up is measured anew.
    EXPECT_EQ(tracker.view(later(t0, 40)).state, QualityState::measuring);
}

TEST(QualityTracker, TheTimelineJudgesEachMinute) {
    const ZonedTime t0 = localTime(10, 0, 0);
    QualityTracker tracker({}, std::chrono::seconds(kInterval));
    // Minute 0: good; 1: slow; 2: jittery; 3: one loss; 4: an outage;
    // 5: nothing (a gap); 6: good.
    const auto minute = [&](int m, auto internetMs) {
        // Thirty rounds at seconds 0 to 58 fill minute m. internetMs gets the round's index, so a
        // minute can vary its replies or lose some.
        for (int i = 0; i < 30; ++i) {
            ProbeRound r;
            r.at = later(t0, m * 60 + i * 2);
            r.gateway = Echo{true, 1.0};
            r.internet = Echo{true, internetMs(i)};
            tracker.add(r);
        }
    };
    using Ms = std::optional<double>;
    minute(0, [](int) { return Ms(20); });
    minute(1, [](int) { return Ms(200); });
    // The average of 35 ms is low; the 50 ms between successive replies is what degrades this
    // minute.
    minute(2, [](int i) { return Ms(i % 2 ? 10 : 60); });
    minute(3, [](int i) { return i == 5 ? Ms() : Ms(20); });
    // Losses from second 0 to 48 and a reply at 50. The outage decides the minute even though five
    // rounds were answered.
    minute(4, [](int i) { return i < 25 ? Ms() : Ms(20); });
    // Minute 5 is skipped: no round from 4:58 to 6:00 is a gap, which must show as none and not as
    // an outage.
    minute(6, [](int) { return Ms(20); });
    // 7: lost throughout, the reply right on 8's mark: 8 is good.
    minute(7, [](int) { return Ms(); });
    minute(8, [](int) { return Ms(20); });
    const QualityView view = tracker.view(later(t0, 8 * 60 + 58));
    // timelineEnd is the start of the last minute shown, here 8:00 for a view at 8:58.
    EXPECT_EQ(view.timelineEnd.unixSeconds, later(t0, 8 * 60).unixSeconds);
    const std::vector<MinuteState> expected = {
        MinuteState::good,   MinuteState::degraded, MinuteState::degraded, MinuteState::degraded, MinuteState::outage,
        MinuteState::none,   MinuteState::good,     MinuteState::outage,   MinuteState::good};
    // The timeline ends with minute 8, so its last nine entries are minutes 0 to 8. The entry
    // before them lies before the first round and must be none.
    std::vector<MinuteState> last(view.timeline.end() - 9, view.timeline.end());
    EXPECT_EQ(last, expected);
    EXPECT_EQ(view.timeline[kTimelineMinutes - 10], MinuteState::none);
}

// A script and the state expected at the time of its last round.
struct StateCase {
    const char* name;
    std::string script;  // after a minute of replies
    QualityState state;
};

TEST(QualityTracker, TheStateSentenceFollowsTheLastRounds) {
    // 31 replies span seconds 0 to 60. With fewer the tracker could still be measuring, which
    // would hide the state under test.
    const std::string minute(31, 'r');
    // One round without a route is enough for noConnection, before it counts as an outage. Three
    // losses with no gateway known give unreachable, as nothing is known about the modem.
    const std::vector<StateCase> cases = {
        {"good", minute, QualityState::good},
        {"a loss without an outage", minute + "xr", QualityState::lossy},
        {"the modem silent", minute + "XXX", QualityState::modemUnreachable},
        {"the internet host silent", minute + "xxx", QualityState::internetUnreachable},
        {"no connection yet", minute + "n", QualityState::noConnection},
        {"no connection", minute + "nnn", QualityState::noConnection},
        {"no gateway known", minute + "uuu", QualityState::unreachable},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ZonedTime t0 = localTime(10, 0, 0);
        QualityTracker tracker = run(roundsOf(c.script, t0, kInterval));
        // The last round's index is size - 1, and at two seconds a round that gives its time.
        EXPECT_EQ(tracker.view(later(t0, 2 * int64_t(c.script.size() - 1))).state, c.state);
    }
    const ZonedTime t0 = localTime(10, 0, 0);
    // Without a single round the state is measuring.
    QualityTracker fresh({}, std::chrono::seconds(kInterval));
    EXPECT_EQ(fresh.view(t0).state, QualityState::measuring);
    // The last of 29 rounds is at second 56. The views at 58 and 60 see the same rounds, so it is
    // elapsed time and not a count of rounds that ends the measuring.
    QualityTracker firstMinute = run(roundsOf(std::string(29, 'r'), t0, kInterval));
    EXPECT_EQ(firstMinute.view(later(t0, 58)).state, QualityState::measuring);
    EXPECT_EQ(firstMinute.view(later(t0, 60)).state, QualityState::good);
}

// The program ends during an outage: with its session end the outage ends
// at the last round; killed, the restart ends it there from the file.
TEST(QualityTracker, ARestartAfterAnOutageGoingOnEndsItAtTheLastRound) {
    // Both ways of stopping must lead to the same history after the restart.
    for (bool sessionEnded : {true, false}) {
        SCOPED_TRACE(sessionEnded ? "session ended" : "killed");
        const ZonedTime t0 = localTime(10, 0, 0);
        // The first loss is at index 4, second 8, and the last round at index 9, second 18. These
        // give the outage's start and its expected end.
        QualityTracker first = run(roundsOf("rrrrxxxxxx", t0, kInterval));
        if (sessionEnded) first.endSession();
        // The store goes through its encoded bytes, so an outage without an end has to survive
        // encoding and decoding too.
        Result<std::string> bytes = encodeQuality(first.store());
        ASSERT_TRUE(bytes.ok());
        QualityRead read = decodeQuality(*bytes);
        ASSERT_FALSE(read.problem) << read.problem->text;

        // An hour later.
        const ZonedTime restart = later(t0, 3600);
        // Forty replies last 78 s, long enough for the new run to leave measuring and reach good.
        QualityTracker second = run(roundsOf(std::string(40, 'r'), restart, kInterval), std::move(read.store));
        // Seen at 11:01:18, the timeline's last entry is minute 11:01. Minute 10:00 is 61 entries
        // earlier, at kTimelineMinutes - 62.
        const QualityView view = second.view(later(restart, 78));
        EXPECT_FALSE(view.outageActive);
        // The stored outage is listed but doesn't count for this run.
        EXPECT_EQ(view.outagesSinceStart, 0u);
        ASSERT_EQ(view.outages.size(), 1u);
        EXPECT_EQ(view.outages[0].start.unixSeconds, t0.unixSeconds + 8);
        ASSERT_TRUE(view.outages[0].end);
        EXPECT_EQ(view.outages[0].end->unixSeconds, t0.unixSeconds + 18);
        EXPECT_EQ(view.state, QualityState::good);
        // The earlier hour and its outage seconds are still there.
        const QualityStore store = second.store();
        const auto& hours = store.hours[targetIndex(Target::internet)];
        // One summary for 10:00 and one for 11:00. The hour between the runs adds nothing to the
        // first: it keeps 18 s measured, 10 s of them out.
        ASSERT_EQ(hours.size(), 2u);
        EXPECT_DOUBLE_EQ(hours[0].outageSeconds, 10);
        EXPECT_DOUBLE_EQ(hours[0].measuredSeconds, 18);
        // No notice about an outage of an earlier run.
        EXPECT_TRUE(second.takeNotices(later(restart, 78)).empty());
        // The timeline of before the restart survives it.
        EXPECT_EQ(view.timeline[kTimelineMinutes - 62], MinuteState::outage);
    }
}

// The same hour goes on after a restart: its sums are carried over.
TEST(QualityTracker, AnHourGoesOnAfterARestart) {
    const ZonedTime t0 = localTime(10, 0, 0);
    // Five rounds cover 8 s, and a single loss makes no outage.
    QualityTracker first = run(roundsOf("rrrrx", t0, kInterval));
    first.endSession();
    // Ten minutes later, still within the hour from 10:00, so the tracker must continue the stored
    // summary and not begin a second one.
    QualityTracker second = run(roundsOf("rrrrr", later(t0, 600), kInterval), first.store());
    const HourSummary hour = second.store().hours[targetIndex(Target::internet)].back();
    EXPECT_EQ(hour.sent, 10u);
    EXPECT_EQ(hour.lost, 1u);
    // 8 s from each run; the time between the runs isn't measured.
    EXPECT_DOUBLE_EQ(hour.measuredSeconds, 16);
    // The mean over the nine replies of both runs, so the stored average has to be weighed in by
    // its count.
    EXPECT_EQ(hour.avgMs, std::optional<double>(20));
}

// 62 days of hours, 24 hours of minutes, 400 days of outages.
TEST(QualityTracker, KeepsItsLimits) {
    QualityStore stored;
    // A full hour and also a full minute, so the times counted back from it below are valid starts
    // for hour and minute entries.
    const ZonedTime now = localTime(10, 0, 0);
    // One entry just past the limit and one just inside it, the older first as the store keeps
    // them.
    for (int64_t day : {401, 399}) {
        const ZonedTime start = later(now, -day * 86400);
        stored.outages.push_back({start, later(start, 60), OutageCause::modem});
    }
    for (int64_t day : {63, 61})
        stored.hours[targetIndex(Target::internet)].push_back(
            HourSummary{later(now, -day * 86400), 10, 0, 1, 2, 3, 0, 20, 0});
    // 24 hours are 1440 minutes, so 1441 must go and 1439 stay.
    for (int64_t minute : {1441, 1439}) stored.minutes.push_back({later(now, -minute * 60), MinuteState::good});
    // One round is enough: old entries have to be gone from the store after it.
    QualityTracker tracker = run(roundsOf("r", now, kInterval), std::move(stored));
    const QualityStore kept = tracker.store();
    ASSERT_EQ(kept.outages.size(), 1u);
    EXPECT_EQ(kept.outages[0].start.unixSeconds, now.unixSeconds - 399 * 86400);
    // The entry of 61 days ago and the current hour, begun by the new round.
    ASSERT_EQ(kept.hours[targetIndex(Target::internet)].size(), 2u);
    EXPECT_EQ(kept.hours[targetIndex(Target::internet)][0].hour.unixSeconds, now.unixSeconds - 61 * 86400);
    // Again the kept entry and the current one: a minute is in the store before it is over.
    ASSERT_EQ(kept.minutes.size(), 2u);
    EXPECT_EQ(kept.minutes[0].minute.unixSeconds, now.unixSeconds - 1439 * 60);
}

}  // namespace
}  // namespace vuko::quality
