// What changed between two audits: facts, then added and removed programs.
#pragma once

#include <string_view>
#include <vector>

#include "core/records.hpp"

namespace vuko {

// The keys of the rows that name a program added or removed.
inline constexpr std::string_view kAddedSoftwareKey = "Eklenen/değişen yazılım";
inline constexpr std::string_view kRemovedSoftwareKey = "Kaldırılan/değişen yazılım";

std::vector<KV> compare(const Snapshot& older, const Snapshot& newer);

}  // namespace vuko
