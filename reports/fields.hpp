// An audit as its sixteen labelled lines, and the filter of empty and
// placeholder values.
#pragma once

#include <string_view>
#include <vector>

#include "core/records.hpp"

namespace vuko {

// "Tarih" first, "DNS" last; values that validValue rejects left out; empty
// when the snapshot holds no audit (zero time).
std::vector<KV> snapshotFields(const Snapshot& snapshot);

// False for empty text and the placeholders (bilinmiyor, desteklenmiyor,
// <nil>, <null>, null, -, —) after simple lower-casing and trimming.
bool validValue(std::string_view text);

}  // namespace vuko
