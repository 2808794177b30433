/*
 * Computes transfer rates from the difference between two counter readings. rememberReadings
 * stores a reading by adapter name, rateInterval gives the seconds between two of them, and
 * applyRates divides one by the other. Rates have to be applied before the new reading replaces
 * the stored one, or each difference would be 0.
 */
#include "collect/rates.hpp"

#include <charconv>
#include <cmath>

namespace vuko {

double rateInterval(std::chrono::nanoseconds elapsed) {
    const int64_t ns = elapsed.count();
    const double seconds =
        static_cast<double>(ns / 1000000000) + static_cast<double>(ns % 1000000000) / 1e9;
    // Readings this close together would give meaningless peaks.
    return seconds < 0.5 ? 4.0 : seconds;
}

namespace {

double megabitsPerSecond(uint64_t now, uint64_t before, double elapsed) {
    // The counters are unsigned, so a reset one would otherwise wrap to an enormous rate.
    if (now < before) return 0;
    // Scaling by 100 around the rounding keeps two decimals: 1,250,000 bytes in 4 s are 10,000,000
    // bits, or 2.5 Mbps.
    return roundHalfAway(static_cast<double>(now - before) * 8 / elapsed / 1000000 * 100) / 100;
}

double perSecond(uint64_t now, uint64_t before, double elapsed) {
    if (now < before) return 0;
    return roundHalfAway(static_cast<double>(now - before) / elapsed);
}

}  // namespace

void applyRates(std::vector<Adapter>& adapters, const PreviousReadings& previous, double elapsed) {
    for (Adapter& a : adapters) {
        const auto found = previous.find(a.Name);
        // A newly seen adapter keeps the rates it came with.
        if (found == previous.end()) continue;
        const Adapter& prev = found->second;
        a.DownMbps = megabitsPerSecond(a.InBytes, prev.InBytes, elapsed);
        a.UpMbps = megabitsPerSecond(a.OutBytes, prev.OutBytes, elapsed);
        if (a.HasPackets && prev.HasPackets) {
            a.DownPps = perSecond(a.InPackets, prev.InPackets, elapsed);
            a.UpPps = perSecond(a.OutPackets, prev.OutPackets, elapsed);
        }
    }
}

PreviousReadings rememberReadings(const std::vector<Adapter>& adapters) {
    PreviousReadings table;
    table.reserve(adapters.size());
    for (const Adapter& a : adapters) table.insert_or_assign(a.Name, a);
    return table;
}

std::string percentText(std::string_view prefix, double value) {
    std::string text(prefix);
    char buffer[400];  // room for any finite double in fixed notation
    const auto r = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 1);
    if (r.ec == std::errc()) text.append(buffer, r.ptr);
    return text;
}

}  // namespace vuko
