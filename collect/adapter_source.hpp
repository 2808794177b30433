// Where each pass's adapter reading comes from. The adapter script is the
// source of which adapters are shown and of their texts, but starting
// PowerShell costs far more than a pass may, so it runs only when its list
// may be out of date; the counters and the TCP count are read in-process
// every pass. When the in-process reading keeps failing, the script serves
// every pass for a while, as it did before.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "collect/adapters.hpp"
#include "collect/native_net.hpp"

namespace vuko {

// The script's list is refreshed at least this often.
constexpr auto kScriptRefresh = std::chrono::seconds(60);
// After the in-process reading failed twice in a row, the script serves
// every pass for this long before the in-process path is tried again.
constexpr auto kNativeRetry = std::chrono::minutes(5);

class AdapterSource {
public:
    using Clock = std::chrono::steady_clock;

    AdapterSource(std::function<Result<AdapterReading>()> runScript, NativeNet native,
                  std::function<Clock::time_point()> now);

    // One pass's reading: counters and TCP count from the source of the
    // moment, tagged with it.
    Result<AdapterReading> read();

    bool scriptEveryPass() const { return fallbackUntil_.has_value(); }

private:
    Result<AdapterReading> scriptReading(Clock::time_point now);
    // Runs the script and, when it answers, takes its list.
    Result<AdapterReading> takeList(Clock::time_point now, const Result<std::vector<InterfaceRow>>& table);
    bool listOutOfDate(Clock::time_point now, const Result<std::vector<InterfaceRow>>& table) const;
    void adoptList(std::vector<Adapter> adapters, const Result<std::vector<InterfaceRow>>& table);
    void noteTable(const std::vector<InterfaceRow>& table);
    Result<AdapterReading> nativeReading(const Result<std::vector<InterfaceRow>>& table) const;

    std::function<Result<AdapterReading>()> runScript_;
    NativeNet native_;
    std::function<Clock::time_point()> now_;

    // The script's last list, each adapter's LUID (an error when its name
    // could not be mapped) and what the table showed when the list came.
    std::vector<Adapter> listed_;
    std::vector<Result<uint64_t>> luids_;
    std::vector<int> operAtList_;
    std::optional<std::vector<uint64_t>> interfacesAtList_;  // sorted; none until read
    bool haveList_ = false;

    std::optional<Clock::time_point> lastScript_;
    int nativeFailures_ = 0;  // in a row
    std::optional<Clock::time_point> fallbackUntil_;
};

}  // namespace vuko
