/*
 * Shares one overall deadline among several addresses tried in turn. connectInTurn asks
 * addressDeadline for a new share before each attempt, so time left over by a quick failure passes
 * to the addresses after it.
 */
#include "diagnostics/socket_common.hpp"

#include <algorithm>
#include <optional>

namespace vuko::sockets {

Error lookupFailed(std::string_view reason) {
    return Error{"ad çözümlenemedi: " + std::string(reason)};
}

void addUnique(std::vector<std::string>& addresses, std::string address) {
    if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
        addresses.push_back(std::move(address));
}

Deadline addressDeadline(Deadline overall, size_t remaining, Deadline now) {
    if (now >= overall || remaining <= 1) return overall;
    constexpr auto kMinimum = std::chrono::seconds(2);
    // With 9 s left for 3 addresses the share is 3 s. With 4 s left for 3, the minimum raises it
    // to 2 s, and two silent addresses then leave no time for the third.
    const auto share = (overall - now) / static_cast<long>(remaining);
    return std::min(overall, now + std::max<Deadline::duration>(share, kMinimum));
}

Status connectInTurn(size_t count, Deadline deadline,
                     const std::function<Status(size_t index, Deadline until)>& connectOne) {
    std::optional<Error> first;
    for (size_t i = 0; i < count; ++i) {
        const Deadline now = std::chrono::steady_clock::now();
        if (now >= deadline) break;
        Status s = connectOne(i, addressDeadline(deadline, count - i, now));
        if (s) return s;
        if (!first) first = s.error();
    }
    // first is empty when count is 0 or the deadline had passed before any attempt.
    return first ? *first : Error{std::string(kConnectTimedOut)};
}

int millisecondsUntil(Deadline t) {
    // Rounded up, so that a remaining fraction of a millisecond does not become a zero wait.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(t - std::chrono::steady_clock::now()).count();
    if (left <= 0) return 0;
    return left > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(left);
}

}  // namespace vuko::sockets
