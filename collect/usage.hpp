// Data usage totals: what each monitor pass adds to the days it spans.
#pragma once

#include <chrono>
#include <vector>

#include "collect/rates.hpp"
#include "core/records.hpp"
#include "core/usage.hpp"
#include "core/zoned_time.hpp"

namespace vuko {

// Bytes each adapter moved since the previous reading of the same source.
// An adapter new to the reading, or a counter that went back, moved
// nothing: its reading becomes the next base, exactly as for the rates.
std::vector<AdapterUsage> bytesMoved(const std::vector<Adapter>& now,
                                     const PreviousReadings& previous);

// Adds what moved between two passes to the local days of (from, to], each
// day in proportion to the time it holds of the interval, so the bytes of a
// pass across midnight are split between the two days. A clock that went
// back, or an interval longer than the days kept, puts everything on the day
// of `to`: time never subtracts and bytes are never dropped.
void addUsage(TrafficUsage& usage, const std::vector<AdapterUsage>& moved, const ZonedTime& from,
              const ZonedTime& to);

// Adds what moved to running totals by adapter name (saturating); at most
// kUsageAdapterLimit entries are kept, as mergeAdapters keeps them.
void addMoved(std::vector<AdapterUsage>& totals, const std::vector<AdapterUsage>& moved);

// A pass whose wall-clock interval exceeds its steady-clock interval by
// more than this saw the clock set forward (by hand, or a wrong clock set
// right), not time pass.
constexpr auto kClockJumpTolerance = std::chrono::minutes(2);

// Where the bytes of a pass start for addUsage: `from`, or `to` when the
// wall clock (UTC) moved on more than kClockJumpTolerance beyond the steady
// clock, so all of them go to the day of the pass's end instead of being
// spread over days that never passed. A real long gap (sleep, hibernation)
// shows on the steady clock too and keeps its split by time.
ZonedTime usageStart(const ZonedTime& from, const ZonedTime& to, std::chrono::nanoseconds steady);

}  // namespace vuko
