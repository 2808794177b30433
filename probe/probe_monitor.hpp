// The quality monitor itself, with everything outside injected: the
// clocks, the echo requests, the forward table, the resolver and the file.
// The program runs it on a thread of its own (quality_monitor_windows);
// the tests run it in simulated time.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "metrics/ipv4.hpp"
#include "probe/host_address.hpp"
#include "probe/quality_monitor.hpp"
#include "probe/route_choice.hpp"
#include "quality/tracker.hpp"

namespace vuko {

// Every probe waits this long for its reply.
inline constexpr std::chrono::milliseconds kEchoTimeout{1000};
// The forward table is read again this often while every probe is
// answered, and at the next round after one is not: under Wine each table
// costs a round trip to its network driver, most of a round's CPU.
inline constexpr std::chrono::seconds kRouteRecheck{30};

// The addresses one round asks; the gateway is left out when none is known.
struct ProbeTargets {
    std::optional<Ipv4Address> gateway;
    Ipv4Address internet;
};

struct ProbeEchoes {
    quality::Echo gateway, internet;
};

struct ProbeDeps {
    std::function<std::chrono::steady_clock::time_point()> steadyNow;
    std::function<ZonedTime()> wallNow;
    // Waits up to the duration; true when the program is ending.
    std::function<bool(std::chrono::steady_clock::duration)> waitOrDone;
    // The IPv4 forward table, each route with whether its interface is up.
    std::function<Result<std::vector<Ipv4Route>>()> readRoutes;
    Ipv4Resolver resolve;
    // Asks both targets at the same time, each within the timeout.
    std::function<ProbeEchoes(const ProbeTargets&, std::chrono::milliseconds timeout)> echo;
    // Writes internet-quality.json.
    std::function<Status(const quality::QualityStore&)> saveFile;
};

class ProbeMonitor final : public QualityMonitor {
public:
    ProbeMonitor(const quality::QualitySettings& settings, quality::QualityStore stored, std::string loadNotice,
                 ProbeDeps deps, QualityHooks hooks);

    quality::QualityView view() const override;
    quality::QualityStore store() const override;
    uint64_t changes() const override { return changes_.load(std::memory_order_acquire); }
    Status save() override;
    std::string loadNotice() const override { return loadNotice_; }

    Status saveBeforeSessionEnd(std::chrono::milliseconds wait) override;
    Status finish() override;

    // One round: the route, both probes, the tracker, notices, the save
    // when due.
    void round();
    // Rounds every interval until the done signal, then finish(). Returns
    // at once when the settings turn the watch off.
    void run();

private:
    Status writeFile();  // fileMu_ held
    void tell(const std::vector<quality::OutageNotice>& notices);
    void saveWhenDue(std::chrono::steady_clock::time_point now);
    void trace(const std::string& text) const;
    struct Plan {
        quality::Path path = quality::Path::ready;
        std::optional<ProbeTargets> targets;  // none: nothing to probe
    };
    // None while the host's name has never resolved: nothing is measured.
    std::optional<Plan> plan(std::chrono::steady_clock::time_point now);
    void tracePlan(const Plan& plan, const std::string& routeError);

    const quality::QualitySettings settings_;
    const std::string loadNotice_;
    ProbeDeps deps_;
    QualityHooks hooks_;

    mutable std::mutex mu_;  // guards tracker_, measured_, unsaved_, finished_
    quality::QualityTracker tracker_;
    bool measured_ = false;  // a round was added since the start
    bool unsaved_ = false;   // rounds or an end the file does not hold yet
    bool finished_ = false;  // no rounds after finish()
    std::timed_mutex fileMu_;  // one writer at a time; taken before mu_
    std::atomic<uint64_t> changes_{0};

    // The loop's own state, touched by its thread only.
    HostAddress host_;
    std::string pathSeen_;  // the targets last traced, to trace a change once
    // The plan the forward table gave, kept while every probe is answered.
    std::optional<Plan> routePlan_;
    std::optional<Ipv4Address> routeHost_;  // the internet host it was made for
    std::chrono::steady_clock::time_point routeReadAt_;
    // The start of the outage whose first balloon was shown: only its end
    // is told.
    std::optional<ZonedTime> toldStart_;
    std::chrono::steady_clock::time_point savedAt_;  // or the monitor's start
    std::chrono::steady_clock::time_point triedAt_;
    int saveFailures_ = 0;  // in a row
};

}  // namespace vuko
