// The internet host's IPv4 address: a written address as it is, a name
// resolved at most once every 10 minutes (a failed lookup is tried again
// after a minute, and the last address found is probed meanwhile).
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "core/result.hpp"
#include "metrics/ipv4.hpp"

namespace vuko {

inline constexpr std::chrono::minutes kHostResolvePeriod{10};
inline constexpr std::chrono::minutes kHostResolveRetry{1};

using Ipv4Resolver = std::function<Result<Ipv4Address>(const std::string& name)>;

class HostAddress {
public:
    using Clock = std::chrono::steady_clock;

    HostAddress(std::string host, Ipv4Resolver resolve);

    // The address to probe at `now`; none while a name has never resolved.
    std::optional<Ipv4Address> at(Clock::time_point now);
    // Why the last lookup failed; empty when it did not.
    const std::string& lookupError() const { return lookupError_; }

private:
    std::string host_;
    Ipv4Resolver resolve_;
    std::optional<Ipv4Address> address_;
    std::optional<Clock::time_point> triedAt_;
    std::string lookupError_;
};

}  // namespace vuko
