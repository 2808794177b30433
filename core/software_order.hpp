// The order of installed programs: one comparator sorts and cuts the list an
// audit keeps and judges where a cut list ends when two audits are
// compared, so no program comes and goes only because of the cut.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.hpp"

namespace vuko {

// Programs an audit keeps, the first in name order.
inline constexpr size_t kProgramsKept = 120;
// Named programs the audit script emits at most.
inline constexpr size_t kProgramsRead = 5000;

// By name as a culture's order nearly has it: letters first by their base
// (Ç beside C, ı and İ beside i), then letter case ignored but accents
// kept. Zero: the same program name ("Wireshark" and "WIRESHARK"), while
// "Dısk" and "DISK" or "İnternet" and "internet" stay apart.
int compareProgramNames(std::string_view a, std::string_view b);

// Named entries only, sorted by name, equal names kept once (the first
// read), at most kProgramsKept.
std::vector<Software> keptPrograms(std::vector<Software> entries);

// The last name a list may hold when it was cut: none when it holds fewer
// than kProgramsKept (nothing was left out). An older record of exactly
// kProgramsKept names counts as cut.
std::optional<std::string> cutAfter(const List<Software>& programs);

}  // namespace vuko
