/*
 * Keeps one address for the probes and renews it through the resolver when its wait is over; at()
 * blocks for as long as that lookup takes.
 */
#include "probe/host_address.hpp"

namespace vuko {

HostAddress::HostAddress(std::string host, Ipv4Resolver resolve)
    : host_(std::move(host)), resolve_(std::move(resolve)), address_(parseIpv4(host_)) {}

std::optional<Ipv4Address> HostAddress::at(Clock::time_point now) {
    if (parseIpv4(host_)) return address_;
    const auto wait = lookupError_.empty() ? Clock::duration(kHostResolvePeriod) : Clock::duration(kHostResolveRetry);
    if (triedAt_ && now - *triedAt_ < wait) return address_;
    // Counted from the start of the lookup and set before its outcome is known, so a failing name
    // is not looked up on every call.
    triedAt_ = now;
    Result<Ipv4Address> found = resolve_(host_);
    if (found) {
        address_ = *found;
        lookupError_.clear();
    } else {
        lookupError_ = found.error().text;
    }
    return address_;
}

}  // namespace vuko
