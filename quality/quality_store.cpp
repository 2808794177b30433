/*
 * Turns a QualityStore into compact JSON text and back. Reading is tolerant: an entry that cannot
 * be used is skipped and counted, and one problem is reported beside whatever was kept. Outages
 * and hours pass through NewestKept, which sorts and bounds them, while minutes are unpacked from
 * a string of one letter each. The writer spells out the outage and hour keys by hand and the
 * reader binds them through the Fields specialisations, so a key must change in both places.
 */
#include "quality/quality_store.hpp"

#include <algorithm>
#include <cmath>

#include "core/json_bind.hpp"
#include "quality/quality_time.hpp"

namespace vuko::quality {

namespace {

// Far more than 400 days of real outages; a file of a million of them
// must not take a million entries' worth of memory.
constexpr size_t kOutageReadLimit = 100000;
// 62 days of hours, with room for the hours summer time repeats.
constexpr size_t kHourReadLimit = size_t(kHourKeepDays) * 24 + 64;
constexpr int64_t kDaySeconds = 86400;

// An outage as the file holds it. The cause stays text here, so an unknown name can be counted and
// read as the unknown cause instead of costing the whole entry.
struct OutageEntry {
    ZonedTime start;
    std::optional<ZonedTime> end;
    std::string cause;
};

// Letter i stands for the minute i minutes after from: "gg-o" from 10:00 means good at 10:00 and
// 10:01, nothing stored for 10:02 and an outage at 10:03.
struct MinutesEntry {
    ZonedTime from;  // the first minute's start
    std::string states;
};

// Both directions search this table. A cause missing from it would be written as "unknown" and
// come back as that.
constexpr std::pair<OutageCause, const char*> kCauseNames[] = {
    {OutageCause::modem, "modem"},
    {OutageCause::internet, "internet"},
    {OutageCause::noConnection, "noConnection"},
    {OutageCause::unknown, "unknown"},
};

// One letter per minute keeps 24 hours of the timeline small.
constexpr std::pair<MinuteState, char> kMinuteLetters[] = {
    {MinuteState::none, '-'},
    {MinuteState::good, 'g'},
    {MinuteState::degraded, 'd'},
    {MinuteState::outage, 'o'},
};

}  // namespace

}  // namespace vuko::quality

namespace vuko::json {

// These specialisations must stand before the first code that decodes their types, which is why
// the namespace is closed and opened again around them.
template <>
struct Fields<quality::OutageEntry> {
    static constexpr const char* name = "Outage";
    template <class R, class V>
    static void each(R& o, V&& v) {
        v("start", o.start);
        v("end", o.end);
        v("cause", o.cause);
    }
};

// The keys repeat those encodeQuality writes for an hour; a figure renamed in only one of the two
// places would be lost on the next read.
template <>
struct Fields<quality::HourSummary> {
    static constexpr const char* name = "HourSummary";
    template <class R, class V>
    static void each(R& h, V&& v) {
        v("hour", h.hour);
        v("sent", h.sent);
        v("lost", h.lost);
        v("minMs", h.minMs);
        v("avgMs", h.avgMs);
        v("maxMs", h.maxMs);
        v("jitterMs", h.jitterMs);
        v("measuredSeconds", h.measuredSeconds);
        v("outageSeconds", h.outageSeconds);
    }
};

template <>
struct Fields<quality::MinutesEntry> {
    static constexpr const char* name = "Minutes";
    template <class R, class V>
    static void each(R& m, V&& v) {
        v("from", m.from);
        v("states", m.states);
    }
};

}  // namespace vuko::json

namespace vuko::quality {

namespace {

// Keeps the newest `limit` entries by time, in time linear in what is
// added: the list is cut back to the limit each time it doubles.
template <class T, class TimeOf>
class NewestKept {
public:
    NewestKept(size_t limit, TimeOf timeOf) : limit_(limit), timeOf_(timeOf) {}

    // With a limit of 100000 the list is sorted when it reaches 200000 entries and cut to the
    // newest 100000, so another 100000 must arrive before the next sort. That keeps the memory
    // bounded and spreads the cost of sorting over the entries added.
    void add(T entry) {
        list_.push_back(std::move(entry));
        if (list_.size() >= 2 * limit_) cut();
    }
    size_t dropped() const { return dropped_; }
    // Oldest first; those older than keepSeconds before the newest left out.
    std::vector<T> take(int64_t keepSeconds) {
        // Needed even below the limit: entries may have come in any order, and only after this
        // sort is the last one the newest.
        cut();
        if (!list_.empty()) {
            // Age is measured from the newest entry, not from the clock, so a file left unused for
            // a year keeps its history. Entries removed for age are not added to the dropped
            // count.
            const int64_t newest = timeOf_(list_.back()).unixSeconds;
            const auto keep = std::find_if(list_.begin(), list_.end(), [&](const T& e) {
                return timeOf_(e).unixSeconds >= newest - keepSeconds;
            });
            list_.erase(list_.begin(), keep);
        }
        return std::move(list_);
    }

private:
    void cut() {
        // Stable, so entries of equal time keep the order they were added in, and the earlier of
        // them goes first when the list is cut.
        std::stable_sort(list_.begin(), list_.end(),
                         [&](const T& a, const T& b) { return timeOf_(a).before(timeOf_(b)); });
        if (list_.size() > limit_) {
            dropped_ += list_.size() - limit_;
            list_.erase(list_.begin(), list_.end() - std::ptrdiff_t(limit_));
        }
    }
    size_t limit_;
    TimeOf timeOf_;
    std::vector<T> list_;
    size_t dropped_ = 0;
};

// The entries of one list; an entry whose time cannot be read is skipped
// whole, and the reading goes on with the next one.
template <class T, class Take>
void readList(json::Decoder& d, std::string_view field, size_t& leftOut, std::optional<Error>& problem, Take take) {
    // A null counts as an empty list without complaint. Another kind is noted as a mismatch and
    // stepped over, so that the keys after it can still be read.
    const json::Kind k = d.reader.peek();
    if (k != json::Kind::Array) {
        if (k != json::Kind::Null) d.mismatch(k, field, "list");
        d.reader.skipValue();
        return;
    }
    d.reader.beginArray();
    while (d.reader.nextElement()) {
        // A failed decode can stop in the middle of an entry. Going back to this offset and
        // skipping the whole value puts the reader at the next element again, and clearing the
        // fatal error lets decoding continue.
        const size_t start = d.reader.offset();
        T entry{};
        json::decodeValue(d, entry, field);
        if (d.fatal) {
            if (!problem) problem = d.fatal;
            d.fatal.reset();
            d.reader.seek(start);
            d.reader.skipValue();
            ++leftOut;
            continue;
        }
        // The callback can refuse an entry that decoded well, such as one with a zero start; it is
        // counted like an unreadable one.
        if (!take(std::move(entry))) ++leftOut;
    }
}

std::optional<OutageCause> causeNamed(std::string_view name) {
    for (const auto& [cause, text] : kCauseNames)
        if (name == text) return cause;
    return std::nullopt;
}

const char* causeName(OutageCause cause) {
    for (const auto& [c, text] : kCauseNames)
        if (c == cause) return text;
    return "unknown";
}

std::optional<MinuteState> minuteOfLetter(char letter) {
    for (const auto& [state, l] : kMinuteLetters)
        if (l == letter) return state;
    return std::nullopt;
}

char letterOf(MinuteState state) {
    for (const auto& [s, l] : kMinuteLetters)
        if (s == state) return l;
    return '-';
}

// Figures are kept to a thousandth: enough for milliseconds and seconds,
// and the file stays small.
void writeFigure(json::Writer& w, std::string_view key, std::optional<double> value) {
    w.key(key);
    // JSON has no form for NaN or infinity, so these become null, as does an absent value. For
    // example 12.34567 becomes 12345.67, rounds to 12346 and is written as 12.346.
    if (value && std::isfinite(*value))
        w.number(std::round(*value * 1000) / 1000);
    else
        w.null();
}

}  // namespace

QualityRead decodeQuality(std::string_view text) {
    QualityRead out;
    const json::StoredText stored = json::openStored(text, json::Kind::Object, "QualityStore");
    if (stored.refused) {
        out.problem = stored.refused;
        out.readable = false;
        return out;
    }
    // A stored null is read as an empty store, with no problem reported.
    if (stored.null) return out;

    json::Decoder d(stored.text);
    size_t leftOut = 0, unknownNames = 0;
    // An outage is ordered and aged by its end, or by its start while it has none, so a long one
    // that began before the keep limit but ended within it stays.
    const auto outageTime = [](const Outage& o) { return o.end.value_or(o.start); };
    NewestKept<Outage, decltype(outageTime)> outages(kOutageReadLimit, outageTime);
    const auto hourTime = [](const HourSummary& h) { return h.hour; };
    // NewestKept has no default constructor, so there must be one initialiser here for each
    // target; both lists have the same limit.
    std::array<NewestKept<HourSummary, decltype(hourTime)>, kTargetCount> hours{
        NewestKept<HourSummary, decltype(hourTime)>(kHourReadLimit, hourTime),
        NewestKept<HourSummary, decltype(hourTime)>(kHourReadLimit, hourTime)};
    std::optional<MinutesEntry> minutes;

    d.reader.beginObject();
    std::string key;
    while (d.reader.nextKey(key)) {
        if (json::keyEqualFold(key, "outages")) {
            readList<OutageEntry>(d, "outages", leftOut, out.problem, [&](OutageEntry e) {
                // An outage without a start, or one that ends before it starts, is refused here,
                // so later code can measure it from start to end.
                if (e.start.isZero() || (e.end && e.end->before(e.start))) return false;
                const std::optional<OutageCause> cause = causeNamed(e.cause);
                if (!cause) ++unknownNames;
                outages.add(Outage{e.start, e.end, cause.value_or(OutageCause::unknown)});
                return true;
            });
        } else if (json::keyEqualFold(key, "hours") && d.reader.peek() == json::Kind::Object) {
            d.reader.beginObject();
            std::string target;
            while (d.reader.nextKey(target)) {
                const bool gateway = json::keyEqualFold(target, "gateway");
                if (!gateway && !json::keyEqualFold(target, "internet")) {
                    d.reader.skipValue();
                    continue;
                }
                auto& list = hours[targetIndex(gateway ? Target::gateway : Target::internet)];
                readList<HourSummary>(d, "hours", leftOut, out.problem, [&](HourSummary h) {
                    if (h.hour.isZero()) return false;
                    list.add(std::move(h));
                    return true;
                });
            }
        } else if (json::keyEqualFold(key, "minutes") && d.reader.peek() == json::Kind::Object) {
            // The minutes stand or fall together: without a readable first minute no letter can be
            // placed in time.
            const size_t start = d.reader.offset();
            MinutesEntry m;
            json::decodeValue(d, m, "minutes");
            if (d.fatal || m.from.isZero()) {
                if (!out.problem) out.problem = d.fatal;
                d.fatal.reset();
                d.reader.seek(start);
                d.reader.skipValue();
                ++leftOut;
            } else {
                minutes = std::move(m);
            }
        } else if (json::keyEqualFold(key, "measuredUntil")) {
            const size_t start = d.reader.offset();
            std::optional<ZonedTime> until;
            json::decodeValue(d, until, "measuredUntil");
            if (d.fatal) {
                if (!out.problem) out.problem = d.fatal;
                d.fatal.reset();
                d.reader.seek(start);
                d.reader.skipValue();
                ++leftOut;
            } else if (until && !until->isZero()) {
                out.store.measuredUntil = until;
            }
        } else {
            d.reader.skipValue();
        }
    }

    out.store.outages = outages.take(int64_t(kOutageKeepDays) * kDaySeconds);
    for (size_t i = 0; i < kTargetCount; ++i) out.store.hours[i] = hours[i].take(int64_t(kHourKeepDays) * kDaySeconds);
    if (minutes) {
        // The newest 24 hours of letters.
        const std::string& letters = minutes->states;
        const size_t skip = letters.size() > kTimelineMinutes ? letters.size() - kTimelineMinutes : 0;
        // The index keeps counting from the start of the string, so letters skipped at the front
        // do not shift the others: with 60 skipped, the first one stored still belongs to firstKey
        // + 60.
        const int64_t firstKey = minuteKey(minutes->from);
        for (size_t i = skip; i < letters.size(); ++i) {
            const std::optional<MinuteState> state = minuteOfLetter(letters[i]);
            if (!state) ++unknownNames;
            // Minutes without a state are not stored, and an unknown letter is passed over the
            // same way after being counted. The dereference below therefore has a value.
            if (state.value_or(MinuteState::none) == MinuteState::none) continue;
            out.store.minutes.push_back(
                {minuteStart(firstKey + int64_t(i), minutes->from.offsetSeconds), *state});
        }
    }

    // Read only after take, whose last cut can still add to these counts.
    size_t dropped = outages.dropped();
    for (const auto& list : hours) dropped += list.dropped();
    // Only one problem is reported. An entry's own decoding error comes first, then a wrong type,
    // then the counts of entries left out, unknown names and entries beyond the limit.
    if (!out.problem && d.typeError) out.problem = d.typeError;
    if (!out.problem && leftOut > 0)
        out.problem = Error{std::to_string(leftOut) + " kayıt zamanı okunamadığı için alınmadı"};
    if (!out.problem && unknownNames > 0)
        out.problem = Error{std::to_string(unknownNames) + " kayıtta bilinmeyen bir durum adı vardı"};
    if (!out.problem && dropped > 0)
        out.problem = Error{"en eski " + std::to_string(dropped) + " kayıt sınırın dışında kaldı"};
    return out;
}

Result<std::string> encodeQuality(const QualityStore& store) {
    // Written every minute, so without indentation: 62 days of hours for
    // two targets are some thousands of entries.
    json::Writer w(false);
    w.beginObject();
    w.key("version");
    w.integer(1);
    if (store.measuredUntil) {
        w.key("measuredUntil");
        json::encodeValue(w, *store.measuredUntil);
    }
    w.key("outages");
    w.beginArray();
    for (const Outage& o : store.outages) {
        w.beginObject();
        w.key("start");
        json::encodeValue(w, o.start);
        w.key("end");
        json::encodeValue(w, o.end);
        w.key("cause");
        w.string(causeName(o.cause));
        w.endObject();
    }
    w.endArray();
    w.key("hours");
    w.beginObject();
    for (Target target : {Target::gateway, Target::internet}) {
        w.key(target == Target::gateway ? "gateway" : "internet");
        w.beginArray();
        for (const HourSummary& h : store.hours[targetIndex(target)]) {
            w.beginObject();
            w.key("hour");
            json::encodeValue(w, h.hour);
            w.key("sent");
            w.unsignedInteger(h.sent);
            w.key("lost");
            w.unsignedInteger(h.lost);
            writeFigure(w, "minMs", h.minMs);
            writeFigure(w, "avgMs", h.avgMs);
            writeFigure(w, "maxMs", h.maxMs);
            writeFigure(w, "jitterMs", h.jitterMs);
            writeFigure(w, "measuredSeconds", h.measuredSeconds);
            writeFigure(w, "outageSeconds", h.outageSeconds);
            w.endObject();
        }
        w.endArray();
    }
    w.endObject();
    if (!store.minutes.empty()) {
        // From the oldest minute to the newest, '-' where none is stored.
        int64_t last = minuteKey(store.minutes.front().minute);
        for (const StoredMinute& m : store.minutes) last = std::max(last, minuteKey(m.minute));
        int64_t first = last;
        for (const StoredMinute& m : store.minutes) first = std::min(first, minuteKey(m.minute));
        // The window is limited to the timeline's length before the string is allocated, so one
        // very old minute cannot stretch it. Minutes 100, 101 and 104 give first 100, last 104 and
        // five letters, with '-' at 102 and 103.
        first = std::max(first, last - int64_t(kTimelineMinutes) + 1);
        std::string letters(size_t(last - first + 1), letterOf(MinuteState::none));
        for (const StoredMinute& m : store.minutes) {
            const int64_t k = minuteKey(m.minute);
            // Minutes older than the window are left out here. If two entries fall in the same
            // minute, the later one in the list wins.
            if (k >= first && k <= last) letters[size_t(k - first)] = letterOf(m.state);
        }
        w.key("minutes");
        w.beginObject();
        w.key("from");
        // One offset is stored for the whole string. The instants do not depend on it, but after a
        // read all minutes carry the offset of the first stored one.
        json::encodeValue(w, minuteStart(first, store.minutes.front().minute.offsetSeconds));
        w.key("states");
        w.string(letters);
        w.endObject();
    }
    w.endObject();
    // A failed writer gives an error instead of its text, so the caller never receives partial
    // JSON.
    if (w.failed()) return Error{"json: unsupported value"};
    return w.take();
}

}  // namespace vuko::quality
