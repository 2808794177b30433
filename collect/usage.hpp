// Data usage totals: what each monitor pass adds to the days it spans.
#pragma once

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

}  // namespace vuko
