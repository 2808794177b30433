/*
 * Checks when the probe monitor sends, what it sends to, when it tells of an outage and when it
 * saves, in simulated time, so that minutes of probing pass without real waiting. World plays the
 * clock, the forward table, the name lookup, the network and the file: deps() and hooks() hand the
 * monitor lambdas that read World's fields when called and note what was asked and when. A test
 * sets the end, the answers and the settings, builds a monitor, lets run() go to the end or steps
 * it with round() and finish(), then compares the notes with the expected times. The last test
 * adds a second thread and real locks.
 */
#include "probe/probe_monitor.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

namespace vuko {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using quality::Echo;

// The parse result is dereferenced unchecked, so text must be a valid dotted address.
Ipv4Address ip(const char* text) { return *parseIpv4(text); }

Echo answered(double ms) { return Echo{true, ms}; }
// Sent, with no reply time: World's echo charges such a probe the full timeout.
Echo lost() { return Echo{true, std::nullopt}; }

// The outside of the monitor in simulated time: waits, echoes and saves
// move the clock, and the program ends at `end`.
struct World {
    // Members are initialised in the order they are declared, so start must stay above now and
    // end, which are computed from it.
    Clock::time_point start{std::chrono::hours(100)};
    Clock::time_point now = start;
    // A test that wants another length sets this before run(); without that the program lasts an
    // hour.
    Clock::time_point end = start + 1h;
    // 2026-12-14 10:00:00 +03:00.
    int64_t wallStart = 1765695600;

    // In order: destination, prefix length, next hop, metric, and whether the interface is up.
    // This default route matches every host, so a test that does not care about routing still gets
    // a gateway.
    std::vector<Ipv4Route> routes{{ip("0.0.0.0"), 0, ip("192.168.1.1"), 25, true}};
    // When set, reading the table fails whatever routes holds.
    std::optional<Error> routeError;
    // What the probes of the round at this many seconds after the start get.
    std::function<ProbeEchoes(std::chrono::seconds)> answer = [](std::chrono::seconds) {
        return ProbeEchoes{answered(3), answered(20)};
    };
    // One entry for each call of echo, stamped with the time of sending, before the replies are
    // waited for.
    std::vector<std::pair<std::chrono::seconds, ProbeTargets>> probed;
    // Answers for the resolver, used up from the front; the last one stays and is repeated. A test
    // whose host is a name must put at least one here, since front() of an empty vector is
    // undefined.
    std::vector<Result<Ipv4Address>> lookups;
    int lookupsAsked = 0;
    std::vector<std::chrono::seconds> routeReads;  // when the forward table was read
    std::function<Status()> saveAnswer = [] { return Status::success(); };
    std::vector<std::chrono::seconds> saves;
    // The store as each save received it, at the same index as its time in saves. Attempts that
    // fail are in both.
    std::vector<quality::QualityStore> saved;
    std::function<bool(std::chrono::seconds)> canNotify = [](std::chrono::seconds) { return true; };
    std::vector<std::pair<std::chrono::seconds, std::string>> balloons;
    std::vector<std::string> traces;
    int roundsDone = 0;

    // Cut to whole seconds, so the milliseconds of a quick reply vanish: a round sent at 130 s and
    // answered after 20 ms still notes 130 s, while one that waited out a lost reply notes 131 s.
    std::chrono::seconds elapsed() const { return std::chrono::duration_cast<std::chrono::seconds>(now - start); }
    // The wall clock follows the steady one from wallStart, at a fixed offset of three hours, so
    // the two cannot drift apart.
    ZonedTime wall() const {
        const int64_t nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(now - start).count();
        return ZonedTime::fromUnixNanos(wallStart * 1000000000 + nanos, 3 * 3600);
    }

    // The lambdas hold this, so the World must outlive the monitor and stay where it is. They read
    // the fields at each call: a test may change now, routes or the answers after the monitor is
    // built.
    ProbeDeps deps() {
        ProbeDeps d;
        d.steadyNow = [this] { return now; };
        d.wallNow = [this] { return wall(); };
        d.waitOrDone = [this](Clock::duration wait) {
            // A wait that ends exactly at the end counts as done: with the end at 20 s and a 2 s
            // interval, the round at 18 s is the last.
            if (now + wait >= end) {
                // The clock lands on the end, where the last save is then noted; max keeps it from
                // going back when a lost reply has already carried it further.
                now = std::max(now, end);
                return true;
            }
            now += wait;
            return false;
        };
        d.readRoutes = [this]() -> Result<std::vector<Ipv4Route>> {
            // Noted before the error check, so failed reads count too.
            routeReads.push_back(elapsed());
            if (routeError) return *routeError;
            return routes;
        };
        d.resolve = [this](const std::string&) -> Result<Ipv4Address> {
            ++lookupsAsked;
            Result<Ipv4Address> r = lookups.front();
            if (lookups.size() > 1) lookups.erase(lookups.begin());
            return r;
        };
        d.echo = [this](const ProbeTargets& targets, std::chrono::milliseconds timeout) {
            probed.emplace_back(elapsed(), targets);
            // The answer is chosen by the time of sending; the clock moves only afterwards.
            ProbeEchoes e = answer(elapsed());
            // The answer functions always give a gateway reply; it is dropped here when the
            // monitor asked for no gateway probe.
            if (!targets.gateway) e.gateway = Echo{};
            // Both at once: the round lasts as long as the slower of the two.
            Clock::duration took{};
            for (const Echo& one : {e.gateway, e.internet}) {
                if (!one.sent) continue;
                // Replies of 3 and 20 ms make a round of 20 ms; 3 ms and a lost one make it the
                // whole timeout. Fractions of a millisecond are cut off.
                const Clock::duration t = one.rttMs ? Clock::duration(std::chrono::milliseconds(int(*one.rttMs)))
                                                    : Clock::duration(timeout);
                took = std::max(took, t);
            }
            now += took;
            return e;
        };
        d.saveFile = [this](const quality::QualityStore& store) {
            saves.push_back(elapsed());
            saved.push_back(store);
            // The attempt is already noted by now, so a failing answer still shows when the
            // monitor tried.
            return saveAnswer();
        };
        return d;
    }

    QualityHooks hooks() {
        QualityHooks h;
        h.balloon = [this](const quality::Balloon& b) { balloons.emplace_back(elapsed(), b.title); };
        // Asked afresh with the current time, so a test can switch notifications on or off in the
        // middle of an outage.
        h.canNotify = [this] { return canNotify(elapsed()); };
        h.roundDone = [this] { ++roundsDone; };
        h.trace = [this](const std::string& t) { traces.push_back(t); };
        return h;
    }

    // The default host is an address, so no lookup is needed and lookups may stay empty. With
    // gateway left empty, the gateway comes from the routes.
    quality::QualitySettings settings(std::chrono::seconds interval = 2s, std::string host = "10.99.1.1",
                                      std::string gateway = "") {
        quality::QualitySettings s;
        s.interval = interval;
        s.host = std::move(host);
        s.gateway = std::move(gateway);
        return s;
    }

    // Begins with an empty store, so the outages found later come from this run alone.
    std::unique_ptr<ProbeMonitor> monitor(const quality::QualitySettings& s) {
        return std::make_unique<ProbeMonitor>(s, quality::QualityStore{}, "", deps(), hooks());
    }

    std::vector<std::chrono::seconds> probeTimes() const {
        std::vector<std::chrono::seconds> times;
        for (const auto& p : probed) times.push_back(p.first);
        return times;
    }
};

// The times 0, step, 2 * step and so on below until, which is left out just as World starts no
// round at its end: every(60s, 300s) gives 0, 60, 120, 180 and 240 s. A step of zero would never
// finish.
std::vector<std::chrono::seconds> every(std::chrono::seconds step, std::chrono::seconds until) {
    std::vector<std::chrono::seconds> times;
    for (std::chrono::seconds t = 0s; t < until; t += step) times.push_back(t);
    return times;
}

// The interval runs from one round's start to the next, not from its last reply: with 2 s and a
// lost reply of 1 s, the rounds are at 0, 2 and 4 s, not 0, 3 and 6 s.
TEST(ProbeMonitor, OneRoundEveryIntervalWhateverTheRepliesTake) {
    struct Case {
        const char* name;
        std::chrono::seconds interval;
        bool repliesLost;  // each round then waits its whole second
        std::vector<std::chrono::seconds> expected;
    };
    const std::vector<Case> cases = {
        {"2 s, quick replies", 2s, false, every(2s, 20s)},
        {"2 s, every reply lost", 2s, true, every(2s, 20s)},
        {"1 s, every reply lost: the timeout fills the interval", 1s, true, every(1s, 20s)},
        {"60 s", 60s, false, every(60s, 300s)},
    };
    for (const Case& c : cases) {
        World world;
        // Twenty seconds would hold a single round of the 60 s case; 300 s hold five.
        world.end = world.start + (c.interval == 60s ? 300s : 20s);
        if (c.repliesLost) world.answer = [](std::chrono::seconds) { return ProbeEchoes{lost(), lost()}; };
        world.monitor(world.settings(c.interval))->run();
        EXPECT_EQ(world.probeTimes(), c.expected) << c.name;
        EXPECT_EQ(world.roundsDone, static_cast<int>(c.expected.size())) << c.name;
    }
}

TEST(ProbeMonitor, TheGatewayComesFromTheRouteTheHostTakesUnlessTheSettingsNameOne) {
    // The default route with the worse metric comes first, so taking the first match would fail
    // the first case.
    const std::vector<Ipv4Route> home = {
        {ip("0.0.0.0"), 0, ip("192.168.43.1"), 75, true},   // phone hotspot
        {ip("0.0.0.0"), 0, ip("192.168.1.1"), 35, true},    // wired modem
        {ip("192.168.1.0"), 24, ip("0.0.0.0"), 35, true},   // the local link
        {ip("10.99.1.0"), 24, ip("10.8.0.1"), 500, true},   // a VPN's network
        {ip("127.0.0.0"), 8, ip("0.0.0.0"), 75, true},
    };
    struct Case {
        const char* name;
        std::vector<Ipv4Route> routes;
        std::string host, gatewaySetting;
        bool tableUnreadable;
        std::optional<ProbeTargets> expected;  // none: nothing sent, no connection
    };
    const std::vector<Case> cases = {
        {"the default route of the lower metric", home, "1.1.1.1", "", false,
         ProbeTargets{ip("192.168.1.1"), ip("1.1.1.1")}},
        {"a longer prefix wins", home, "10.99.1.1", "", false, ProbeTargets{ip("10.8.0.1"), ip("10.99.1.1")}},
        {"a host on the local link has no gateway", home, "192.168.1.20", "", false,
         ProbeTargets{std::nullopt, ip("192.168.1.20")}},
        {"the setting wins (a mesh router)", home, "1.1.1.1", "192.168.1.2", false,
         ProbeTargets{ip("192.168.1.2"), ip("1.1.1.1")}},
        {"the wired modem's interface down: the hotspot",
         {{ip("0.0.0.0"), 0, ip("192.168.43.1"), 75, true}, {ip("0.0.0.0"), 0, ip("192.168.1.1"), 35, false}},
         "1.1.1.1", "", false, ProbeTargets{ip("192.168.43.1"), ip("1.1.1.1")}},
        {"no route: nothing sent", {{ip("192.168.1.0"), 24, ip("0.0.0.0"), 35, true}}, "1.1.1.1", "", false,
         std::nullopt},
        {"no route, though the settings name a gateway", {}, "1.1.1.1", "192.168.1.2", false, std::nullopt},
        {"an unreadable table blames no gateway", home, "1.1.1.1", "", true,
         ProbeTargets{std::nullopt, ip("1.1.1.1")}},
    };
    for (const Case& c : cases) {
        World world;
        world.routes = c.routes;
        if (c.tableUnreadable) world.routeError = Error{"tablo okunamadı"};
        // A single round, without run(): it reads the table and picks its targets once.
        world.monitor(world.settings(2s, c.host, c.gatewaySetting))->round();
        EXPECT_EQ(world.roundsDone, 1) << c.name << ": a round without a route is measured too";
        if (!c.expected) {
            EXPECT_TRUE(world.probed.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(world.probed.size(), 1u) << c.name;
        EXPECT_EQ(world.probed[0].second.gateway, c.expected->gateway) << c.name;
        EXPECT_EQ(world.probed[0].second.internet, c.expected->internet) << c.name;
    }
}

// The half minute counts from the latest read, whatever caused it. The loss at 40 s makes the next
// round, at 42 s, read again, which moves the following read from 60 to 72 s.
TEST(ProbeMonitor, TheForwardTableIsReadEveryHalfMinuteAndAtOnceAfterAProbeIsLost) {
    World world;
    world.end = world.start + 100s;
    world.answer = [](std::chrono::seconds at) {
        return at == 40s ? ProbeEchoes{answered(3), lost()} : ProbeEchoes{answered(3), answered(20)};
    };
    world.monitor(world.settings(2s, "1.1.1.1"))->run();
    EXPECT_EQ(world.routeReads, (std::vector<std::chrono::seconds>{0s, 30s, 42s, 72s}));
    // A route gone is seen at the next half minute, or at once after a loss.
    World gone;
    gone.end = gone.start + 40s;
    // The table empties while the round at 10 s is under way, its targets already chosen. Its lost
    // reply makes the round at 12 s read the table anew and find no route; without the loss the
    // routes read at 0 s would have served until 30 s.
    gone.answer = [&gone](std::chrono::seconds at) {
        if (at >= 10s) gone.routes.clear();
        return at >= 10s ? ProbeEchoes{answered(3), lost()} : ProbeEchoes{answered(3), answered(20)};
    };
    gone.monitor(gone.settings(2s, "1.1.1.1"))->run();
    EXPECT_EQ(gone.probed.back().first, 10s) << "no probe sent once the table has no route";
}

// A failed lookup is tried again after one minute, a successful one after ten.
TEST(ProbeMonitor, ANameIsLookedUpEveryTenMinutesAndNothingIsMeasuredBeforeItResolves) {
    World world;
    world.end = world.start + 25min;
    world.lookups = {Error{"ad çözülemedi"}, ip("192.0.2.7"), ip("192.0.2.8"), ip("192.0.2.9")};
    world.monitor(world.settings(2s, "kalite.test"))->run();
    // Failed at 0 s, found at 60 s, then at 660 s and 1260 s.
    EXPECT_EQ(world.lookupsAsked, 4);
    ASSERT_FALSE(world.probed.empty());
    EXPECT_EQ(world.probed.front().first, 60s);
    // Rounds before the name resolves are not counted as done, unlike rounds without a route,
    // which are.
    EXPECT_EQ(world.roundsDone, static_cast<int>(world.probed.size()));
    std::vector<std::pair<std::chrono::seconds, Ipv4Address>> changes;
    // Keeps the first probe to each new address, which shows that a fresh lookup takes effect in
    // the very round that made it.
    for (const auto& [at, targets] : world.probed)
        if (changes.empty() || changes.back().second != targets.internet) changes.emplace_back(at, targets.internet);
    const std::vector<std::pair<std::chrono::seconds, Ipv4Address>> expected = {
        {60s, ip("192.0.2.7")}, {660s, ip("192.0.2.8")}, {1260s, ip("192.0.2.9")}};
    EXPECT_EQ(changes, expected);
    ASSERT_FALSE(world.traces.empty());
    EXPECT_EQ(world.traces.front(), "Vuko kalite: kalite.test çözülemedi: ad çözülemedi");
}

TEST(ProbeMonitor, OutageNoticesBecomeBalloonsOnlyWhileTheTrayCanShowThem) {
    // The internet host silent from 70 s to 130 s (after the first minute,
    // which tells nothing); the modem answers.
    const auto silent = [](std::chrono::seconds at) {
        return at >= 70s && at < 130s ? ProbeEchoes{answered(3), lost()} : ProbeEchoes{answered(3), answered(20)};
    };
    struct Case {
        const char* name;
        std::function<bool(std::chrono::seconds)> canNotify;
        std::vector<std::string> expected;
    };
    // The outage would be told at 101 s and its end at 130 s, so a switch at 115 s falls between
    // the two. The end is told only if the beginning was shown and notifications are on at that
    // moment as well.
    const std::vector<Case> cases = {
        {"shown", [](std::chrono::seconds) { return true; }, {"İnternet kesildi", "İnternet geri geldi"}},
        {"notifications off", [](std::chrono::seconds) { return false; }, {}},
        {"off when it began: its end is not told either", [](std::chrono::seconds at) { return at > 115s; }, {}},
        {"off when it ended", [](std::chrono::seconds at) { return at < 115s; }, {"İnternet kesildi"}},
    };
    for (const Case& c : cases) {
        World world;
        world.end = world.start + 160s;
        world.answer = silent;
        world.canNotify = c.canNotify;
        world.monitor(world.settings())->run();
        std::vector<std::string> titles;
        for (const auto& b : world.balloons) titles.push_back(b.second);
        EXPECT_EQ(titles, c.expected) << c.name;
        // The age counts from the first loss at 70 s: the round at 98 s finishes when the outage
        // is 29 s old, too early, and the one at 100 s when it is 31 s old.
        if (c.expected.size() == 2) {
            // Told by the round at 100 s, once its second for the reply
            // has passed; its end at the first reply.
            EXPECT_EQ(world.balloons[0].first, 101s) << c.name;
            EXPECT_EQ(world.balloons[1].first, 130s) << c.name;
        }
    }
}

// run() makes the last save itself, at 200 s, without waiting for the next full minute; finish()
// is not called here.
TEST(ProbeMonitor, SavesEveryMinuteBacksOffAfterAFailureAndAtTheEnd) {
    World world;
    world.end = world.start + 200s;
    world.monitor(world.settings())->run();
    EXPECT_EQ(world.saves, (std::vector<std::chrono::seconds>{60s, 120s, 180s, 200s}));

    World failing;
    failing.end = failing.start + 500s;
    failing.saveAnswer = [] { return Status(Error{"disk dolu"}); };
    failing.monitor(failing.settings())->run();
    // 60 s, then 60, 120 and 240 s after each failure; once more at the end.
    EXPECT_EQ(failing.saves, (std::vector<std::chrono::seconds>{60s, 120s, 240s, 480s, 500s}));
    EXPECT_EQ(failing.traces.back(), "Vuko kayıt: internet-quality.json kaydedilemedi: disk dolu");
}

// The back-off grows from saveInterval, not from a fixed minute: after failures it waits 5, 10, 20
// and 40 s, which gives 5, 10, 20, 40 and 80 s. The attempt at the end does not wait for it.
TEST(ProbeMonitor, TheTimingSettingsSetTheSavesTheirBackOffAndTheOutageBalloon) {
    const struct {
        const char* name;
        bool fails;
        Clock::duration runs;
        std::vector<std::chrono::seconds> saves;
    } saving[] = {
        {"every 5 s, and at the end", false, 23s, {5s, 10s, 15s, 20s, 23s}},
        {"failing: 5, 10, 20 and 40 s later", true, 90s, {5s, 10s, 20s, 40s, 80s, 90s}},
    };
    for (const auto& c : saving) {
        SCOPED_TRACE(c.name);
        World world;
        world.end = world.start + c.runs;
        if (c.fails) world.saveAnswer = [] { return Status(Error{"disk dolu"}); };
        // Rounds of one second put a round on each multiple of 5 s, where the saves are expected.
        quality::QualitySettings s = world.settings(1s);
        s.saveInterval = 5s;
        world.monitor(s)->run();
        EXPECT_EQ(world.saves, c.saves);
    }

    // The host silent from 70 s: three losses make an outage at the round
    // at 74 s, 5 s old once its reply has been waited for.
    World world;
    world.end = world.start + 100s;
    world.answer = [](std::chrono::seconds at) {
        return at >= 70s && at < 80s ? ProbeEchoes{answered(3), lost()} : ProbeEchoes{answered(3), answered(20)};
    };
    quality::QualitySettings s = world.settings();
    s.outageNotice = 5s;
    world.monitor(s)->run();
    EXPECT_EQ(world.balloons, (std::vector<std::pair<std::chrono::seconds, std::string>>{
                                  {75s, "İnternet kesildi"}, {80s, "İnternet geri geldi"}}));
}

// Steps the monitor by hand, so the only writes are those of finish().
TEST(ProbeMonitor, TheEndClosesAnOutageGoingOnAndNoRoundFollowsIt) {
    World world;
    world.answer = [](std::chrono::seconds) { return ProbeEchoes{lost(), lost()}; };
    const auto monitor = world.monitor(world.settings());
    for (int i = 0; i < 5; ++i) {
        monitor->round();
        // The lost replies already took one second of the round; this adds the other, as the 2 s
        // interval would.
        world.now += 1s;
    }
    ASSERT_EQ(monitor->store().outages.size(), 1u);
    EXPECT_FALSE(monitor->store().outages[0].end);
    ASSERT_TRUE(monitor->finish());
    // One write in all: the rounds above saved nothing, and finish() wrote the store after closing
    // the outage.
    ASSERT_EQ(world.saved.size(), 1u);
    ASSERT_EQ(world.saved[0].outages.size(), 1u);
    EXPECT_TRUE(world.saved[0].outages[0].end) << "the outage ends at the last round";
    const size_t probes = world.probed.size();
    // finish() is final: a later round neither probes nor reports itself done.
    monitor->round();
    EXPECT_EQ(world.roundsDone, 5) << "no round after the end";
    EXPECT_EQ(world.probed.size(), probes);
    ASSERT_TRUE(monitor->finish());
    EXPECT_EQ(world.saved.size(), 1u) << "nothing new: nothing written";
}

TEST(ProbeMonitor, TheEndClosesAnOutageGoingOnEvenJustAfterASave) {
    World world;
    // The program ends right after the minute's save of the round at
    // 60 s, whose reply it waited a second for.
    world.end = world.start + 61s;
    world.answer = [](std::chrono::seconds at) {
        return at < 50s ? ProbeEchoes{answered(3), answered(20)} : ProbeEchoes{answered(3), lost()};
    };
    const auto monitor = world.monitor(world.settings());
    monitor->run();
    // Both saves fall in the same second, the minute's first and the end's second. Skipping the
    // second because a save was just made would leave the outage open in the file.
    ASSERT_EQ(world.saves, (std::vector<std::chrono::seconds>{61s, 61s}));
    ASSERT_FALSE(world.saved.front().outages.empty());
    EXPECT_FALSE(world.saved.front().outages.back().end);
    ASSERT_EQ(world.saved.back().outages.size(), 1u);
    EXPECT_TRUE(world.saved.back().outages.back().end) << "the end closed it and wrote it";
}

// run() and finish() may still be called when probing is off; finish() then succeeds without a
// write.
TEST(ProbeMonitor, OffItNeitherProbesNorWritesAndSaysSo) {
    World world;
    quality::QualitySettings off = world.settings();
    off.enabled = false;
    const auto monitor = world.monitor(off);
    monitor->run();
    ASSERT_TRUE(monitor->finish());
    EXPECT_TRUE(world.probed.empty());
    EXPECT_TRUE(world.saves.empty());
    EXPECT_EQ(monitor->view().state, quality::QualityState::off);
}

// A save that is stuck must not hold up the end of the session: the second caller gives up after
// its limit and returns an error.
TEST(ProbeMonitor, OneWriterAtATimeAndTheSessionEndWaitsOnlySoLong) {
    World world;
    std::mutex m;
    std::condition_variable cv;
    bool writing = false, release = false;
    ProbeDeps deps = world.deps();
    // Stands in for a slow disk: it reports that it has begun, then blocks until released. release
    // stays true afterwards, so later saves return at once.
    deps.saveFile = [&](const quality::QualityStore&) {
        std::unique_lock lock(m);
        writing = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
        return Status::success();
    };
    // Unlike World's echo this moves no clock and notes nothing, so the loop below advances the
    // full 2 s itself.
    deps.echo = [](const ProbeTargets&, std::chrono::milliseconds) { return ProbeEchoes{lost(), lost()}; };
    ProbeMonitor monitor(world.settings(), {}, "", deps, world.hooks());
    for (int i = 0; i < 4; ++i) {
        monitor.round();
        world.now += 2s;
    }
    std::thread first([&] { EXPECT_TRUE(monitor.save()); });
    {
        std::unique_lock lock(m);
        // Waits until the first save is inside saveFile; otherwise the call below could get in
        // first and there would be nothing to wait for. The flag is checked under the lock, so a
        // notice sent before this wait is not lost.
        cv.wait(lock, [&] { return writing; });
    }
    const Status late = monitor.saveBeforeSessionEnd(50ms);
    ASSERT_FALSE(late);
    EXPECT_EQ(late.error().text, "internet-quality.json: önceki kayıt zamanında bitmedi");
    {
        std::lock_guard lock(m);
        // Must come before join(): the first save returns only once this is set.
        release = true;
    }
    cv.notify_all();
    first.join();
    // The session may yet go on: what the session end writes leaves the
    // outage open.
    monitor.round();
    // Succeeds now that the first writer is gone.
    ASSERT_TRUE(monitor.saveBeforeSessionEnd(50ms));
    // Read from the monitor's own store, since the replaced saveFile keeps no copies. finish()
    // would have closed this outage.
    ASSERT_EQ(monitor.store().outages.size(), 1u);
    EXPECT_FALSE(monitor.store().outages[0].end);
}

}  // namespace
}  // namespace vuko
