// What changed between two audits: facts, then added and removed programs.
#pragma once

#include <vector>

#include "core/records.hpp"

namespace vuko {

std::vector<KV> compare(const Snapshot& older, const Snapshot& newer);

}  // namespace vuko
