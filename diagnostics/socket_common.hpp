// What the Winsock and POSIX socket tools share: texts, the order of the
// found addresses and how the connect time is split between them.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "collect/runner.hpp"
#include "core/result.hpp"

namespace vuko::sockets {

inline constexpr std::string_view kLookupTimedOut = "ad çözümleme zaman aşımına uğradı";
inline constexpr std::string_view kConnectTimedOut = "zaman aşımına uğradı";
inline constexpr std::string_view kNoAddress = "adres bulunamadı";

Error lookupFailed(std::string_view reason);

// Adds address unless it is already listed (one host may be found once per
// protocol).
void addUnique(std::vector<std::string>& addresses, std::string address);

// The deadline for the next of `remaining` addresses: an equal share of the
// time left, but at least 2 s, and never past the overall deadline, so one
// silent address cannot use up the time of the others.
Deadline addressDeadline(Deadline overall, size_t remaining, Deadline now);

// Tries the addresses 0..count-1 in order, each under its share of the time
// (addressDeadline), until one connects or the deadline passes; a failure
// reports the first address's reason.
Status connectInTurn(size_t count, Deadline deadline,
                     const std::function<Status(size_t index, Deadline until)>& connectOne);

// Milliseconds from now until t for poll/select, 0 when past.
int millisecondsUntil(Deadline t);

}  // namespace vuko::sockets
