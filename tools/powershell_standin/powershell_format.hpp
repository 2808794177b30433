// How Windows PowerShell turns the numbers of the two reports into text:
// rounding through [long] casts, [string] of a double, the uptime's days.
#pragma once

#include <cstdint>
#include <string>

namespace vuko::standin {

inline constexpr double kGigabyte = 1073741824.0;  // 1GB in PowerShell
inline constexpr double kMegabyte = 1048576.0;     // 1MB

// [long](value * 10^decimals) / 10^decimals, as the audit script rounds
// (the same as [math]::Round): scaled, a tie to the even digit, scaled back.
double roundHalfEven(double value, int decimals);

// [string] of a double: up to 15 significant digits, a point, no trailing
// zeros (16, 15.9, 0.5).
std::string powerShellText(double value);

// "{0} gün {1} saat": the whole days and the hours component of the span.
std::string uptimeText(uint64_t milliseconds);

// Bytes in GB rounded to one decimal, as the disks list carries them.
double gigabytesRounded(uint64_t bytes);

// "16 GB", "15.9 GB"; empty for 0, which the audit leaves empty.
std::string memoryText(uint64_t bytes);

// "412 MB RAM": the working set in whole MB, a tie to even.
std::string workingSetText(uint64_t bytes);

}  // namespace vuko::standin
