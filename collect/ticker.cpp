/*
 * Schedules ticks on a grid fixed at construction, so a late pass never shifts the ones after it.
 */
#include "collect/ticker.hpp"

namespace vuko {

Ticker::Ticker(Clock::duration period, std::function<Clock::time_point()> now, WaitOrDone wait)
    : period_(period), now_(std::move(now)), wait_(std::move(wait)) {
    start_ = now_();
    nextTick_ = start_ + period_;
}

Ticker::Clock::time_point Ticker::firstTickAfter(Clock::time_point t) const {
    // Whole periods elapsed, rounded down: with a 10 s period, 25 s after the start gives 2, so
    // the next tick falls at 30 s.
    const auto ticks = (t - start_) / period_;
    return start_ + (ticks + 1) * period_;
}

bool Ticker::next() {
    Clock::time_point now = now_();
    while (now < nextTick_) {
        if (wait_(nextTick_ - now)) return false;
        now = now_();
    }
    // A tick is due. The done signal still wins over it.
    if (wait_(Clock::duration::zero())) return false;
    nextTick_ = firstTickAfter(now);
    return true;
}

}  // namespace vuko
