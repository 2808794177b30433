#include "quality/tracker.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

#include "quality/quality_time.hpp"

namespace vuko::quality {

namespace {

constexpr double kMinuteSeconds = 60, kHourSeconds = 3600;
constexpr int64_t kDaySeconds = 86400;
// The first minute of a measurement is "measuring", and no outage is told
// in it: after a start or a wake-up the adapter is often still connecting.
constexpr double kMeasuringSeconds = 60;
constexpr double kDegradedAvgMs = 150, kDegradedJitterMs = 30;

// Round trips of successive replies, added up for an average and a jitter.
struct RttSums {
    uint64_t answered = 0;
    double sum = 0, min = 0, max = 0;
    double jitterSum = 0;
    uint64_t jitterPairs = 0;

    // previousReply: the reply before this one, or null when none pairs.
    void add(double ms, const double* previousReply) {
        min = answered == 0 ? ms : std::min(min, ms);
        max = answered == 0 ? ms : std::max(max, ms);
        sum += ms;
        ++answered;
        if (previousReply) {
            jitterSum += std::fabs(ms - *previousReply);
            ++jitterPairs;
        }
    }
    std::optional<double> avg() const { return answered ? std::optional(sum / double(answered)) : std::nullopt; }
    std::optional<double> jitter() const {
        return jitterPairs ? std::optional(jitterSum / double(jitterPairs)) : std::nullopt;
    }
};

struct HourBucket {
    HourSummary summary;
    RttSums rtt;
};

// A stored hour goes on in the same hour after a restart: its sums are
// made again from its figures (the jitter as if every reply had followed
// another).
HourBucket bucketOf(const HourSummary& h) {
    HourBucket b{h, {}};
    b.rtt.answered = h.sent > h.lost ? h.sent - h.lost : 0;
    if (b.rtt.answered && h.avgMs) {
        b.rtt.sum = *h.avgMs * double(b.rtt.answered);
        b.rtt.min = h.minMs.value_or(*h.avgMs);
        b.rtt.max = h.maxMs.value_or(*h.avgMs);
    } else {
        b.rtt.answered = 0;
    }
    if (b.rtt.answered > 1 && h.jitterMs) {
        b.rtt.jitterPairs = b.rtt.answered - 1;
        b.rtt.jitterSum = *h.jitterMs * double(b.rtt.jitterPairs);
    }
    return b;
}

struct MinuteBucket {
    ZonedTime start;
    MinuteState stored = MinuteState::none;  // from the file
    uint64_t sent = 0, lost = 0;
    RttSums rtt;
    bool outage = false;

    MinuteState state() const {
        MinuteState now = MinuteState::none;
        if (outage)
            now = MinuteState::outage;
        else if (lost > 0)
            now = MinuteState::degraded;
        else if (rtt.answered > 0)
            now = (rtt.avg().value_or(0) > kDegradedAvgMs || rtt.jitter().value_or(0) > kDegradedJitterMs)
                      ? MinuteState::degraded
                      : MinuteState::good;
        return std::max(now, stored);
    }
};

struct Sample {
    ZonedTime at;
    Echo echo;
    bool afterGap = false;  // no pair with the sample before it
};

// What the rounds of a lost run and its outage tell about the cause.
struct CauseFacts {
    bool noConnection = false;
    bool gatewaySent = false, gatewayAnswered = false;
    bool gatewayHeardBefore = false;  // a reply in the hour before the first loss

    OutageCause cause() const {
        if (noConnection) return OutageCause::noConnection;
        if (gatewayAnswered) return OutageCause::internet;
        // A gateway that ignores ping is not blamed.
        if (!gatewaySent || !gatewayHeardBefore) return OutageCause::unknown;
        return OutageCause::modem;
    }
};

struct ActiveOutage {
    Outage outage;
    CauseFacts facts;
    bool told = false;
};

}  // namespace

struct QualityTracker::State {
    double intervalSeconds = 2;
    double noticeAfterSeconds = 0;
    std::array<std::string, kTargetCount> addresses;

    // Measurement: the rounds since the start or the last gap.
    std::optional<ZonedTime> last;  // the last round
    std::optional<bool> lastNoConnection;
    ZonedTime measureStart;
    std::optional<ZonedTime> storedUntil;
    std::optional<ZonedTime> lastRound;  // kept over gaps, for the file
    std::array<std::optional<double>, kTargetCount> previousReply;
    bool nextAfterGap = true;

    std::array<std::deque<Sample>, kTargetCount> samples;  // the last hour
    std::array<uint64_t, kTargetCount> sent{}, lost{};
    std::array<std::map<int64_t, HourBucket>, kTargetCount> hours;  // by the hour's start
    std::map<int64_t, MinuteBucket> minutes;                        // by minuteKey

    std::vector<Outage> outages;  // ended, oldest first
    std::optional<ActiveOutage> active;
    int lostRun = 0;
    ZonedTime firstLost;
    CauseFacts runFacts;
    std::optional<ZonedTime> lastGatewayReply;
    uint64_t outagesSinceStart = 0;
    std::vector<OutageNotice> notices;

    HourBucket& hourAt(Target target, const ZonedTime& at) {
        const ZonedTime start = localHourStart(at);
        auto [it, added] = hours[targetIndex(target)].try_emplace(start.unixSeconds);
        if (added) it->second.summary.hour = start;
        return it->second;
    }

    MinuteBucket& minuteAt(int64_t key, int32_t offsetSeconds) {
        auto [it, added] = minutes.try_emplace(key);
        if (added) it->second.start = minuteStart(key, offsetSeconds);
        return it->second;
    }

    // Adds the seconds of [from, to] to the internet host's hours, split
    // at local hour marks in the offset of `to`.
    void addSeconds(ZonedTime from, const ZonedTime& to, bool outage) {
        from = inOffset(from, to.offsetSeconds);
        while (secondsBetween(from, to) > 0) {
            const ZonedTime next = plusSeconds(localHourStart(from), int64_t(kHourSeconds));
            const ZonedTime end = next.before(to) ? next : to;
            HourSummary& h = hourAt(Target::internet, from).summary;
            const double seconds = secondsBetween(from, end);
            (outage ? h.outageSeconds : h.measuredSeconds) += seconds;
            from = end;
        }
    }

    void markOutage(const ZonedTime& from, const ZonedTime& to) {
        addSeconds(from, to, true);
        const int64_t first = minuteKey(from);
        int64_t lastKey = minuteKey(to);
        // A span that ends right on a minute mark is not in that minute.
        if (lastKey > first && to.unixSeconds % 60 == 0 && to.nanos == 0) --lastKey;
        for (int64_t k = first; k <= lastKey; ++k) minuteAt(k, to.offsetSeconds).outage = true;
    }

    bool noticeDue(const ZonedTime& at) const {
        return active && !active->told &&
               secondsBetween(active->outage.start, at) >= noticeAfterSeconds &&
               secondsBetween(measureStart, at) >= kMeasuringSeconds;
    }

    void tellIfDue(const ZonedTime& at) {
        if (!noticeDue(at)) return;
        active->told = true;
        notices.push_back({OutageNotice::Kind::started, active->outage});
    }

    void endOutage(const ZonedTime& at, bool answered) {
        active->outage.end = at;
        active->outage.cause = active->facts.cause();
        // Only a reply brings the internet back; a gap or the program's
        // end stops the watch, and a "back" balloon would be untrue.
        if (answered && active->told) notices.push_back({OutageNotice::Kind::ended, active->outage});
        outages.push_back(active->outage);
        active.reset();
    }

    // Sleep, a clock set back or the program's end: what goes on ends at
    // the last round, and nothing is carried over the gap.
    void stopMeasurement() {
        if (!last) return;
        if (active) endOutage(*last, false);
        last.reset();
        lastNoConnection.reset();
        lostRun = 0;
        previousReply = {};
        nextAfterGap = true;
    }

    void addProbe(Target target, const ZonedTime& at, const Echo& echo, bool afterGap) {
        const size_t i = targetIndex(target);
        samples[i].push_back({at, echo, afterGap});
        if (!echo.sent) return;
        ++sent[i];
        HourBucket& hour = hourAt(target, at);
        ++hour.summary.sent;
        MinuteBucket* minute = target == Target::internet ? &minuteAt(minuteKey(at), at.offsetSeconds) : nullptr;
        if (minute) ++minute->sent;
        if (!echo.rttMs) {
            ++lost[i];
            ++hour.summary.lost;
            if (minute) ++minute->lost;
            return;
        }
        const double ms = *echo.rttMs;
        const double* previous = previousReply[i] ? &*previousReply[i] : nullptr;
        hour.rtt.add(ms, previous);
        hour.summary.minMs = hour.rtt.min;
        hour.summary.maxMs = hour.rtt.max;
        hour.summary.avgMs = hour.rtt.avg();
        hour.summary.jitterMs = hour.rtt.jitter();
        if (minute) minute->rtt.add(ms, previous);
        previousReply[i] = ms;
    }

    void trim(const ZonedTime& now) {
        for (auto& list : samples)
            while (!list.empty() && secondsBetween(list.front().at, now) >= kHourSeconds) list.pop_front();
        const int64_t hourLimit = now.unixSeconds - int64_t(kHourKeepDays) * kDaySeconds;
        for (auto& list : hours)
            while (!list.empty() && list.begin()->first < hourLimit) list.erase(list.begin());
        const int64_t minuteLimit = minuteKey(now) - int64_t(kTimelineMinutes);
        while (!minutes.empty() && minutes.begin()->first <= minuteLimit) minutes.erase(minutes.begin());
        const int64_t outageLimit = now.unixSeconds - int64_t(kOutageKeepDays) * kDaySeconds;
        const auto old = std::find_if(outages.begin(), outages.end(), [&](const Outage& o) {
            return o.end.value_or(o.start).unixSeconds >= outageLimit;
        });
        outages.erase(outages.begin(), old);
    }
};

QualityTracker::QualityTracker(QualityStore stored, std::chrono::seconds interval, std::chrono::seconds noticeAfter)
    : state_(std::make_shared<State>()) {
    State& s = *state_;
    s.intervalSeconds = double(std::max<int64_t>(interval.count(), 1));
    s.noticeAfterSeconds = double(noticeAfter.count());
    s.storedUntil = stored.measuredUntil;
    for (size_t i = 0; i < kTargetCount; ++i)
        for (const HourSummary& h : stored.hours[i]) s.hours[i][h.hour.unixSeconds] = bucketOf(h);
    for (const StoredMinute& m : stored.minutes) {
        MinuteBucket& b = s.minuteAt(minuteKey(m.minute), m.minute.offsetSeconds);
        b.stored = std::max(b.stored, m.state);
    }
    // An outage without an end was going on when the program was ended
    // without its session end (killed, power lost): it is taken as ended
    // at the last round saved, or else at the start of its last minute in
    // the timeline, which is what is known of it.
    for (Outage& o : stored.outages) {
        if (o.end) continue;
        ZonedTime end = o.start;
        if (stored.measuredUntil && o.start.before(*stored.measuredUntil)) {
            end = *stored.measuredUntil;
        } else {
            for (const StoredMinute& m : stored.minutes)
                if (m.state == MinuteState::outage && end.before(m.minute)) end = m.minute;
        }
        o.end = inOffset(end, o.start.offsetSeconds);
    }
    std::stable_sort(stored.outages.begin(), stored.outages.end(),
                     [](const Outage& a, const Outage& b) { return a.start.before(b.start); });
    s.outages = std::move(stored.outages);
    // The gateway's last reply, as far as the hours tell: a gateway that
    // answered in the hour before the restart may be blamed at once.
    const auto& gatewayHours = s.hours[targetIndex(Target::gateway)];
    for (auto it = gatewayHours.rbegin(); it != gatewayHours.rend(); ++it) {
        if (it->second.summary.sent <= it->second.summary.lost) continue;
        ZonedTime heard = plusSeconds(it->second.summary.hour, int64_t(kHourSeconds));
        if (s.storedUntil && s.storedUntil->before(heard)) heard = *s.storedUntil;
        s.lastGatewayReply = heard;
        break;
    }
}

void QualityTracker::add(const ProbeRound& round) {
    State& s = *state_;
    const ZonedTime& at = round.at;
    if (s.last && (at.before(*s.last) || secondsBetween(*s.last, at) > 3 * s.intervalSeconds))
        s.stopMeasurement();
    const bool fresh = !s.last;
    if (fresh) s.measureStart = at;
    s.tellIfDue(at);

    // A round without a connection is a lost probe to the internet host.
    Echo internet = round.internet;
    const bool noConnection = round.path == Path::noConnection;
    if (noConnection) internet = Echo{true, std::nullopt};

    if (!fresh) s.addSeconds(*s.last, at, false);
    const bool afterGap = s.nextAfterGap;
    s.nextAfterGap = false;
    s.addProbe(Target::gateway, at, round.gateway, afterGap);
    s.addProbe(Target::internet, at, internet, afterGap);

    // An outage going on takes the time since the last round, whatever
    // this round found.
    const bool wasActive = s.active.has_value();
    if (wasActive) s.markOutage(*s.last, at);
    if (internet.lost()) {
        if (s.lostRun == 0 && !wasActive) {
            s.firstLost = at;
            s.runFacts = CauseFacts{};
            s.runFacts.gatewayHeardBefore =
                s.lastGatewayReply && secondsBetween(*s.lastGatewayReply, at) <= kHourSeconds;
        }
        ++s.lostRun;
        CauseFacts& facts = wasActive ? s.active->facts : s.runFacts;
        facts.noConnection = facts.noConnection || noConnection;
        facts.gatewaySent = facts.gatewaySent || round.gateway.sent;
        facts.gatewayAnswered = facts.gatewayAnswered || round.gateway.rttMs.has_value();
        if (wasActive) {
            s.active->outage.cause = facts.cause();
        } else if (s.lostRun >= kOutageLosses) {
            s.active = ActiveOutage{Outage{s.firstLost, std::nullopt, facts.cause()}, facts, false};
            ++s.outagesSinceStart;
            s.markOutage(s.firstLost, at);
            s.tellIfDue(at);
        }
    } else if (internet.rttMs) {
        if (wasActive) s.endOutage(at, true);
        s.lostRun = 0;
    }
    if (round.gateway.rttMs) s.lastGatewayReply = at;
    s.last = at;
    s.lastRound = at;
    s.lastNoConnection = noConnection;
    s.trim(at);
}

void QualityTracker::endSession() { state_->stopMeasurement(); }

QualityView QualityTracker::view(ZonedTime now) const {
    const State& s = *state_;
    QualityView v;
    for (size_t i = 0; i < kTargetCount; ++i) {
        TargetFigures& f = v.targets[i];
        f.address = s.addresses[i];
        f.sentSinceStart = s.sent[i];
        f.lostSinceStart = s.lost[i];
        const auto& list = s.samples[i];
        if (!list.empty() && list.back().echo.sent) f.lastMs = list.back().echo.rttMs;
        RttSums minute, hour;
        uint64_t sentInMinute = 0, lostInMinute = 0;
        std::optional<double> previous;
        for (const Sample& sample : list) {
            const double age = secondsBetween(sample.at, now);
            if (sample.afterGap) previous.reset();
            if (age < kHourSeconds && age >= -s.intervalSeconds) v.lastHour[i].push_back(sample.echo.rttMs);
            if (!sample.echo.sent || age >= kHourSeconds) continue;
            const bool inMinute = age < kMinuteSeconds;
            if (inMinute) ++sentInMinute;
            if (!sample.echo.rttMs) {
                if (inMinute) ++lostInMinute;
                continue;
            }
            hour.add(*sample.echo.rttMs, nullptr);
            // Jitter pairs successive replies that are both in the minute.
            if (!inMinute) continue;
            minute.add(*sample.echo.rttMs, previous ? &*previous : nullptr);
            previous = sample.echo.rttMs;
        }
        const auto stats = [](const RttSums& r) {
            return r.answered ? RttStats{r.avg(), r.min, r.max} : RttStats{};
        };
        f.lastMinute = stats(minute);
        f.lastHour = stats(hour);
        f.jitterMs = minute.jitter();
        if (sentInMinute) f.lossPercent = 100.0 * double(lostInMinute) / double(sentInMinute);
    }

    const int64_t endKey = minuteKey(now);
    v.timelineEnd = minuteStart(endKey, now.offsetSeconds);
    const int64_t firstKey = endKey - int64_t(kTimelineMinutes) + 1;
    for (auto it = s.minutes.lower_bound(firstKey); it != s.minutes.end() && it->first <= endKey; ++it)
        v.timeline[size_t(it->first - firstKey)] = it->second.state();

    // Availability by the local day and month each hour was measured in.
    const CivilTime today = now.civil();
    double dayMeasured = 0, dayOutage = 0, monthMeasured = 0, monthOutage = 0;
    for (const auto& [key, bucket] : s.hours[targetIndex(Target::internet)]) {
        const CivilTime c = bucket.summary.hour.civil();
        if (c.year != today.year || c.month != today.month) continue;
        monthMeasured += bucket.summary.measuredSeconds;
        monthOutage += bucket.summary.outageSeconds;
        if (c.day != today.day) continue;
        dayMeasured += bucket.summary.measuredSeconds;
        dayOutage += bucket.summary.outageSeconds;
    }
    const auto availability = [](double measured, double outage) -> std::optional<double> {
        if (!(measured > 0)) return std::nullopt;
        return std::clamp(1.0 - outage / measured, 0.0, 1.0);
    };
    v.availabilityToday = availability(dayMeasured, dayOutage);
    v.availabilityMonth = availability(monthMeasured, monthOutage);

    if (s.active) v.outages.push_back(s.active->outage);
    v.outages.insert(v.outages.end(), s.outages.rbegin(), s.outages.rend());
    v.outageActive = s.active.has_value();
    v.outagesSinceStart = s.outagesSinceStart;

    const bool measuring = !s.last || secondsBetween(s.measureStart, now) < kMeasuringSeconds ||
                           secondsBetween(*s.last, now) > 3 * s.intervalSeconds;
    const auto& internet = v.targets[targetIndex(Target::internet)];
    if (measuring)
        v.state = QualityState::measuring;
    else if (s.active) {
        switch (s.active->outage.cause) {
            case OutageCause::modem: v.state = QualityState::modemUnreachable; break;
            case OutageCause::internet: v.state = QualityState::internetUnreachable; break;
            case OutageCause::noConnection: v.state = QualityState::noConnection; break;
            case OutageCause::unknown: v.state = QualityState::unreachable; break;
        }
    } else if (s.lastNoConnection.value_or(false))
        v.state = QualityState::noConnection;
    else if (internet.lossPercent.value_or(0) > 0)
        v.state = QualityState::lossy;
    else
        v.state = QualityState::good;
    return v;
}

std::vector<OutageNotice> QualityTracker::takeNotices(ZonedTime now) {
    State& s = *state_;
    s.tellIfDue(now);
    std::vector<OutageNotice> out;
    out.swap(s.notices);
    return out;
}

QualityStore QualityTracker::store() const {
    const State& s = *state_;
    QualityStore out;
    out.outages = s.outages;
    if (s.active) out.outages.push_back(s.active->outage);
    for (size_t i = 0; i < kTargetCount; ++i) {
        out.hours[i].reserve(s.hours[i].size());
        for (const auto& [key, bucket] : s.hours[i]) out.hours[i].push_back(bucket.summary);
    }
    out.minutes.reserve(s.minutes.size());
    for (const auto& [key, bucket] : s.minutes) out.minutes.push_back({bucket.start, bucket.state()});
    out.measuredUntil = s.lastRound ? s.lastRound : s.storedUntil;
    return out;
}

void QualityTracker::setAddresses(std::string gateway, std::string internet) {
    state_->addresses[targetIndex(Target::gateway)] = std::move(gateway);
    state_->addresses[targetIndex(Target::internet)] = std::move(internet);
}

}  // namespace vuko::quality
