// Reading history.json so that every audit that is whole in the file is
// kept: an entry whose time cannot be read is left out and reading goes on,
// instead of ending the read with a half-read entry.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/records.hpp"
#include "core/result.hpp"

namespace vuko {

// The newest this many entries are kept; a file of a million empty objects
// must not take a million records' worth of memory.
constexpr size_t kHistoryReadLimit = 1000;

struct HistoryRead {
    std::vector<Snapshot> entries;  // oldest first
    // Set when the text was not taken in full: not JSON, a wrongly typed
    // value, an entry left out or dropped over the limit.
    std::optional<Error> problem;
    // False when nothing could be taken from the text (not JSON at all).
    bool readable = true;
};

// A leading byte-order mark is skipped. Entries without a time (missing,
// null or not RFC 3339) are left out.
HistoryRead decodeHistory(std::string_view text);

}  // namespace vuko
