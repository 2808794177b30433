// printf-style formatting into a std::string (the C locale: a full stop as
// decimal separator, whatever the user's settings).
#pragma once

#include <cstdint>
#include <string>

namespace vuko {

std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Truncates toward zero; NaN becomes 0 and out-of-range values saturate,
// where a plain cast would be undefined.
int32_t truncToInt32(double v);

// Bytes as the dashboard writes sizes: one decimal with a point, in steps of
// 1024 ("1.5 GB", "312.0 MB"); below 1 KB whole bytes ("512 B").
std::string byteSizeText(uint64_t bytes);

}  // namespace vuko
