// A periodic ticker that keeps at most one pending tick: a pass that takes
// longer than the period is followed at once by the next, the ticks missed
// meanwhile are dropped, and passes never pile up.
#pragma once

#include <chrono>
#include <functional>

namespace vuko {

class Ticker {
public:
    using Clock = std::chrono::steady_clock;
    // Waits up to the duration; true when the done signal closed.
    using WaitOrDone = std::function<bool(Clock::duration)>;

    // Starts ticking now: ticks fall at start + k × period.
    Ticker(Clock::duration period, std::function<Clock::time_point()> now, WaitOrDone wait);

    // Waits for the next tick; false when the done signal closed first.
    bool next();

private:
    Clock::time_point firstTickAfter(Clock::time_point t) const;

    Clock::duration period_;
    std::function<Clock::time_point()> now_;
    WaitOrDone wait_;
    Clock::time_point start_;
    Clock::time_point nextTick_;
};

}  // namespace vuko
