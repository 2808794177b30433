// The network adapter reader: one hidden PowerShell run that reports every
// adapter's counters and the number of established TCP connections.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "collect/runner.hpp"
#include "core/records.hpp"
#include "core/result.hpp"

namespace vuko {

// Where a reading's counters come from; rates are only ever taken between
// two readings of the same source.
enum class CounterSource { Script, Native };

// Adapters with their counters and all rates at 0, in report order.
struct AdapterReading {
    std::vector<Adapter> adapters;
    std::optional<int64_t> tcpCount;  // absent when the report held no number
    // False when tcpCount is the last one read, kept while nobody looks.
    bool tcpCountRead = true;
    CounterSource source = CounterSource::Script;
};

// Decodes the adapter script's output. Error "Ağ verisi çözümlenemedi: …"
// when it is not a report of the expected shape.
Result<AdapterReading> decodeAdapterReport(std::string_view output);

// A counter that travelled as a double: negative and not-a-number become 0,
// values beyond the 64-bit range the largest counter, fractions are dropped.
uint64_t counterFromDouble(double value);

// Runs the adapter script through run under the deadline; a runner error is
// returned unchanged.
Result<AdapterReading> readNetAdapters(Deadline deadline, const OutputRunner& run);

// The same with the real hidden runner. Windows only (adapters_windows.cpp).
Result<AdapterReading> readNetAdapters(Deadline deadline);

}  // namespace vuko
