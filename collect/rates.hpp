// Download and upload rates from two readings of the adapter counters.
#pragma once

#include <chrono>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/records.hpp"

namespace vuko {

// The last successful reading of each adapter, by name.
using PreviousReadings = std::unordered_map<std::string, Adapter>;

// Rounds to the nearest whole number, halves away from zero.
inline double roundHalfAway(double v) { return std::round(v); }

// The seconds between two readings as the rates use them: whole seconds plus
// the remaining nanoseconds; less than half a second counts as 4 seconds.
double rateInterval(std::chrono::nanoseconds elapsed);

// Fills the four rates of every adapter that was in the previous reading;
// a counter that went back gives 0 for its direction.
void applyRates(std::vector<Adapter>& adapters, const PreviousReadings& previous, double elapsed);

// Copies of the adapters by name; a later adapter with the same name wins.
PreviousReadings rememberReadings(const std::vector<Adapter>& adapters);

// "CPU: %93.4": the prefix and the value in fixed notation, one decimal.
std::string percentText(std::string_view prefix, double value);

}  // namespace vuko
