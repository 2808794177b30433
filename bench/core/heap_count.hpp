// Every allocation of a benchmark program is counted (heap_count.cpp
// replaces operator new and delete), so a load's peak of heap memory can be
// read afterwards.
#pragma once

#include <atomic>
#include <cstddef>

namespace heap {

extern std::atomic<size_t> now, peak;

// Runs f and returns the most heap it held at once above what was in use.
template <class F>
size_t peakDuring(F&& f) {
    const size_t before = now.load();
    peak = before;
    f();
    return peak.load() - before;
}

}  // namespace heap
