#include "tools/powershell_standin/powershell_format.hpp"

#include <cfenv>
#include <cmath>
#include <cstdio>

namespace vuko::standin {

namespace {

// nearbyint rounds ties to even in the default rounding mode; make sure of
// the mode rather than rely on it.
double roundToEven(double v) {
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(saved);
    return r;
}

}  // namespace

double roundHalfEven(double value, int decimals) {
    // Like .NET, values too large to carry decimals are returned unchanged.
    if (!std::isfinite(value) || std::fabs(value) >= 1e16) return value;
    const double scale = std::pow(10.0, decimals);
    return roundToEven(value * scale) / scale;
}

std::string powerShellText(double value) {
    if (value == 0) return "0";  // also -0
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15G", value);
    return buf;
}

std::string uptimeText(uint64_t milliseconds) {
    const uint64_t days = milliseconds / 86400000;
    const uint64_t hours = (milliseconds / 3600000) % 24;
    return std::to_string(days) + " gün " + std::to_string(hours) + " saat";
}

double gigabytesRounded(uint64_t bytes) {
    return roundHalfEven(static_cast<double>(bytes) / kGigabyte, 1);
}

std::string memoryText(uint64_t bytes) {
    if (bytes == 0) return {};
    return powerShellText(gigabytesRounded(bytes)) + " GB";
}

std::string workingSetText(uint64_t bytes) {
    const double mb = roundToEven(static_cast<double>(bytes) / kMegabyte);
    return std::to_string(static_cast<unsigned long long>(mb)) + " MB RAM";
}

}  // namespace vuko::standin
