/*
 * Plays scripted probe rounds in simulated time through a QualityTracker and compares the outage
 * notices it gives with a table. Each letter of a script becomes a round, and noticesOf feeds the
 * rounds in order, asking for notices after each one because a notice carries the time it was
 * taken. expectNotices then compares count, kind and times, all counted in seconds from the first
 * round. The last test drives the tracker by hand instead, adding all rounds before it asks once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quality/quality_texts.hpp"
#include "quality/tracker.hpp"
#include "tests/quality/probe_script.hpp"

namespace vuko::quality {
namespace {

using namespace std::chrono_literals;

// One notice with its times made relative, so a table can say 70 instead of a Unix time. outageEnd
// stays empty for an outage that is still going on.
struct Told {
    int64_t at;  // seconds after the first round
    OutageNotice::Kind kind;
    int64_t outageStart;
    std::optional<int64_t> outageEnd;
};

struct NoticeCase {
    const char* name;
    std::string script;
    std::vector<Told> told;
    bool endSession = false;
    int intervalSeconds = 2;
    std::chrono::seconds noticeAfter = kOutageNoticeAfter;
};

// takeNotices after every round, as the probe thread does.
std::vector<Told> noticesOf(const NoticeCase& c, ZonedTime t0) {
    QualityTracker tracker({}, std::chrono::seconds(c.intervalSeconds), c.noticeAfter);
    std::vector<Told> out;
    const auto take = [&](const ZonedTime& now) {
        // Asked with the round's own time, not the real clock, so the results don't depend on how
        // fast the test runs.
        for (const OutageNotice& n : tracker.takeNotices(now))
            out.push_back({now.unixSeconds - t0.unixSeconds, n.kind, n.outage.start.unixSeconds - t0.unixSeconds,
                           n.outage.end ? std::optional(n.outage.end->unixSeconds - t0.unixSeconds) : std::nullopt});
    };
    ZonedTime last = t0;
    for (const ProbeRound& r : roundsOf(c.script, t0, c.intervalSeconds)) {
        tracker.add(r);
        take(r.at);
        last = r.at;
    }
    // The session ends one second after the last round: with rounds up to 108 s, the final request
    // is made at 109 s and must bring no end notice.
    if (c.endSession) {
        tracker.endSession();
        take(later(last, 1));
    }
    return out;
}

void expectNotices(const std::vector<NoticeCase>& cases) {
    const ZonedTime t0 = localTime(10, 0, 0);
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Told> told = noticesOf(c, t0);
        // Stops here on a different count, since the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(told.size(), c.told.size());
        for (size_t i = 0; i < told.size(); ++i) {
            EXPECT_EQ(told[i].at, c.told[i].at) << i;
            EXPECT_EQ(told[i].kind, c.told[i].kind) << i;
            EXPECT_EQ(told[i].outageStart, c.told[i].outageStart) << i;
            EXPECT_EQ(told[i].outageEnd, c.told[i].outageEnd) << i;
        }
    }
}

TEST(OutageNotices, AreGivenAfterThirtySecondsAndTheEndOnlyThen) {
    const std::string minute(35, 'r');  // 0..68 s
    using K = OutageNotice::Kind;
    // First row: 35 good rounds fill 0 to 68 s, 20 lost ones 70 to 108 s, and the good round at
    // 110 s ends the outage. It is 30 s old at 100 s, hence 100 and 110. In the fourth row the
    // outage lasts from 0 to 40 s, longer than 30 s, yet is over before the first minute ends, so
    // nothing is told.
    const std::vector<NoticeCase> cases = {
        {"an outage of 40 s", minute + std::string(20, 'x') + "r",
         {{100, K::started, 70, std::nullopt}, {110, K::ended, 70, 110}}},
        {"an outage of 20 s is not told", minute + std::string(10, 'x') + "r", {}},
        // Already 30 s old when the first minute ends: told then.
        {"in the first minute", std::string(40, 'x') + "r", {{60, K::started, 0, std::nullopt}, {80, K::ended, 0, 80}}},
        {"ended by the first minute", std::string(20, 'x') + std::string(20, 'r'), {}},
        // Sleep and the program's end stop the watch: the internet did not come back.
        {"ended by a sleep gap", minute + std::string(20, 'x') + "_r", {{100, K::started, 70, std::nullopt}}},
        {"going on at the session end", minute + std::string(20, 'x'), {{100, K::started, 70, std::nullopt}}, true},
    };
    expectNotices(cases);
}

TEST(OutageNotices, AShorterNoticeTimeTellsAnOutageAsSoonAsItIsThatOld) {
    const std::string minute(65, 'r');  // 0..64 s, one round a second
    using K = OutageNotice::Kind;
    // Lost rounds start at 65 s, so a 5 s limit is reached at 70 s and the good round at 73 s ends
    // the outage. Four lost rounds end at 69 s, one second short.
    const std::vector<NoticeCase> cases = {
        {"an outage of 8 s, told at 5 s", minute + std::string(8, 'x') + "r",
         {{70, K::started, 65, std::nullopt}, {73, K::ended, 65, 73}}, false, 1, 5s},
        {"an outage of 4 s is not told", minute + std::string(4, 'x') + "r", {}, false, 1, 5s},
        {"the same 8 s with the default", minute + std::string(8, 'x') + "r", {}, false, 1, kOutageNoticeAfter},
    };
    expectNotices(cases);
}

// A caller that looks seldom still gets both, in order.
TEST(OutageNotices, ASeldomCallerGetsTheStartBeforeTheEnd) {
    const ZonedTime t0 = localTime(10, 0, 0);
    QualityTracker tracker({}, std::chrono::seconds(2));
    for (const ProbeRound& r : roundsOf(std::string(35, 'r') + std::string(20, 'x') + "rr", t0, 2)) tracker.add(r);
    const std::vector<OutageNotice> notices = tracker.takeNotices(later(t0, 112));
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].kind, OutageNotice::Kind::started);
    EXPECT_EQ(notices[1].kind, OutageNotice::Kind::ended);
    // The length runs from the first lost round at 70 s to the first good one at 110 s, which
    // gives 40 s.
    EXPECT_EQ(noticeBalloon(notices[1]).text, "Kesinti 40 sn sürdü · Neden: İnternet");
    // Notices are handed out once: a second request without new rounds brings nothing.
    EXPECT_TRUE(tracker.takeNotices(later(t0, 114)).empty());
}

}  // namespace
}  // namespace vuko::quality
