// Turns rounds of probes into figures, outages, the minute timeline and the
// hourly summaries, in simulated time for the tests: nothing here reads a
// clock or a file.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "core/timing_settings.hpp"
#include "quality/quality.hpp"
#include "quality/quality_store.hpp"

namespace vuko::quality {

// What the tray says about an outage.
struct OutageNotice {
    enum class Kind : uint8_t { started, ended } kind;
    Outage outage;  // for ended: with its end
};

// An outage is told once it has lasted this long (unless
// outageNoticeSeconds says otherwise), and its end only then.
inline constexpr std::chrono::seconds kOutageNoticeAfter = kOutageNoticeRange.byDefault;
// Lost probes in a row to the internet host that make an outage.
inline constexpr int kOutageLosses = 3;

class QualityTracker {
public:
    // stored: what internet-quality.json held (outages, hours, minutes);
    // interval: the settings' probe interval; noticeAfter: how old an
    // outage is when it is told.
    QualityTracker(QualityStore stored, std::chrono::seconds interval,
                   std::chrono::seconds noticeAfter = kOutageNoticeAfter);

    // A round of probes. A gap since the last round longer than three
    // intervals (sleep, hibernation) ends the measurement there without
    // counting the gap; an outage going on ends at the last round before it.
    void add(const ProbeRound& round);
    // The program ends: an outage going on ends at the last round.
    void endSession();

    // The figures at `now` (the first minute after the start is "measuring").
    QualityView view(ZonedTime now) const;
    // Outage notices due since the last call, obeying noticeAfter.
    std::vector<OutageNotice> takeNotices(ZonedTime now);
    // What is saved: outages of 400 days, hours of 62 days, minutes of 24 h.
    QualityStore store() const;
    // Addresses probed, shown on the page and in reports.
    void setAddresses(std::string gateway, std::string internet);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace vuko::quality
