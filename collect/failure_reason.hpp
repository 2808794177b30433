// Why a PowerShell run or a reading failed, told in the user's words: what
// the dashboard shows of a failed audit and of readings that keep failing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace vuko {

// What the program printed is cut to this many characters.
constexpr size_t kReasonDetailLimit = 80;

// The cause ("PowerShell bulunamadı", "PowerShell başlatılamadı",
// "PowerShell betik çalıştırmayı engelledi", "süre sınırı aşıldı", "çıktı
// okunamadı") and, after ": ", the first line of what the program printed
// or why it did not start, cut short. An error of no such kind is its own
// first line, cut short. Every program worded here is PowerShell.
std::string failureReason(const Error& error);

// The first line of text that is not blank, without white space at its
// ends, cut to maxCharacters characters followed by "…".
std::string firstLineCut(std::string_view text, size_t maxCharacters);

}  // namespace vuko
