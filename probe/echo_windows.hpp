// Echo requests with IcmpSendEcho2 from iphlpapi.dll: both targets of a
// round asked at once, each waited for on an event of its own.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "probe/probe_monitor.hpp"

namespace vuko {

class IcmpEchoer {
public:
    IcmpEchoer();
    ~IcmpEchoer();
    IcmpEchoer(const IcmpEchoer&) = delete;
    IcmpEchoer& operator=(const IcmpEchoer&) = delete;

    // Why no request can be sent; empty when they can.
    const std::string& unusable() const { return unusable_; }
    // A target that could not be asked comes back not sent.
    ProbeEchoes echo(const ProbeTargets& targets, std::chrono::milliseconds timeout);

private:
    void* handle_ = nullptr;  // the ICMP handle, INVALID_HANDLE_VALUE when none
    std::string unusable_;
};

}  // namespace vuko
