// Reading traffic-usage.json so that every day that is whole in the file is
// kept, in bounded memory whatever the file holds.
#pragma once

#include <optional>
#include <string_view>

#include "core/result.hpp"
#include "core/usage.hpp"

namespace vuko {

struct UsageRead {
    TrafficUsage usage;
    // Set when the text was not taken in full: not JSON, a wrongly typed
    // value, a day left out for its date, or adapters of a day past
    // kUsageAdapterLimit added together.
    std::optional<Error> problem;
    // False when nothing could be taken from the text (not JSON at all).
    bool readable = true;
};

// A leading byte-order mark is skipped. Each day is merged as it is read
// (names looked up by hash), so only the newest kUsageDayLimit dates, of at
// most kUsageAdapterLimit entries each, are ever held; the time is linear
// in the text.
UsageRead decodeUsage(std::string_view text);

}  // namespace vuko
