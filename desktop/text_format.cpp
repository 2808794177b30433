/*
 * Turns numbers into text and narrows doubles to integers with defined results for each input.
 * byteSizeText builds on formatText.
 */
#include "desktop/text_format.hpp"

#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace vuko {

std::string formatText(const char* format, ...) {
    char small[128];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0) return {};
    if (size_t(n) < sizeof small) return std::string(small, size_t(n));
    // One more than the length, for the terminator that vsnprintf writes; the resize below takes
    // it off again.
    std::string out(size_t(n) + 1, '\0');
    // The first vsnprintf has used up the argument list, so it must be started anew for the second
    // pass.
    va_start(args, format);
    std::vsnprintf(out.data(), out.size(), format, args);
    va_end(args);
    out.resize(size_t(n));
    return out;
}

int32_t truncToInt32(double v) {
    if (std::isnan(v)) return 0;
    // Both limits are exact as doubles, so what passes these tests can be cast without overflow.
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

std::string byteSizeText(uint64_t bytes) {
    if (bytes < 1024) return formatText("%llu B", static_cast<unsigned long long>(bytes));
    constexpr std::array<const char*, 6> kUnits{"KB", "MB", "GB", "TB", "PB", "EB"};
    // The first unit is KB, so one division is already done here: 1536 bytes become 1.5 with unit
    // 0.
    double value = static_cast<double>(bytes) / 1024;
    size_t unit = 0;
    // 1023.96 KB would print as "1024.0 KB": such a value belongs to the next unit.
    while (value >= 1023.95 && unit + 1 < kUnits.size()) {
        value /= 1024;
        ++unit;
    }
    return formatText("%.1f %s", value, kUnits[unit]);
}

}  // namespace vuko
