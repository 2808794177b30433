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
    // Days dated after lastDate, left out.
    size_t futureDays = 0;
};

// A leading byte-order mark is skipped. Each day is merged as it is read
// (names looked up by hash), so only the newest kUsageDayLimit dates, of at
// most kUsageAdapterLimit entries each, are ever held; the time is linear
// in the text. Days after lastDate (when given) are counted while the
// clock was wrong: they are left out before they can push out a real day.
UsageRead decodeUsage(std::string_view text, std::string_view lastDate = {});

}  // namespace vuko
