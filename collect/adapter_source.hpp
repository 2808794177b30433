// Where each pass's adapter reading comes from. The list of adapters and
// their texts come from the adapter script whenever it answers; starting
// PowerShell costs far more than a pass may, so it runs on the first pass
// and then only when the in-process tables show that something the list
// shows has changed (adapter_source_watch.hpp). When the script cannot run
// (PowerShell missing or blocked), the list is made from the interface
// table itself. The counters and the TCP count are read in-process every
// pass. When the in-process reading keeps failing, the script serves every
// pass for a while.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "collect/adapter_source_watch.hpp"
#include "collect/adapters.hpp"
#include "collect/native_net.hpp"
#include "core/timing_settings.hpp"

namespace vuko {

// After the script failed, a change tries it again no sooner than this
// (unless adapterRetrySeconds says otherwise), so a flapping adapter cannot
// start a refused PowerShell on every pass…
constexpr auto kScriptRetryOnChange = kAdapterRetryRange.byDefault;
// …and without any change it is tried again this long after the failure,
// for a policy that was lifted.
constexpr auto kScriptRetry = std::chrono::hours(1);
// A Wi-Fi adapter's link speed follows its radio's rate and may move every
// few seconds: a link speed that alone moved starts the script at most this
// often; in between its text is written in place from the interface table.
constexpr auto kLinkSpeedRenewal = std::chrono::minutes(15);
// After the in-process reading failed twice in a row, the script serves
// every pass for this long before the in-process path is tried again.
constexpr auto kNativeRetry = std::chrono::minutes(5);

class AdapterSource {
public:
    using Clock = std::chrono::steady_clock;

    // retryOnChange: how soon after a failed script a change tries it again.
    AdapterSource(std::function<Result<AdapterReading>()> runScript, NativeNet native,
                  std::function<Clock::time_point()> now, std::chrono::seconds retryOnChange = kScriptRetryOnChange);

    // Whether anyone looks at the adapter texts and the TCP count (the
    // window is shown). While nobody does, the address table and the TCP
    // tables are not read: the TCP count stays the last one read, and an
    // address change is seen once someone looks again. Unset: always.
    void setLookedAt(std::function<bool()> lookedAt) { lookedAt_ = std::move(lookedAt); }

    // One pass's reading: counters and TCP count from the source of the
    // moment, tagged with it.
    Result<AdapterReading> read();

    bool scriptEveryPass() const { return fallbackUntil_.has_value(); }
    // The adapters of the last list come from the interface table, not
    // from the script.
    bool listFromTable() const { return haveList_ && origin_ == ListOrigin::Table; }

private:
    enum class ListOrigin { Script, Table };
    // Why a pass takes a new list.
    enum class Renewal { None, Change, TableUnreadable, ScriptRetry };
    using Table = Result<std::vector<InterfaceRow>>;
    using Addresses = std::optional<std::vector<InterfaceAddress>>;

    Result<AdapterReading> readPass();
    // True when a change of link speeds alone was written into the list.
    bool followLinkSpeeds(Clock::time_point now, const Table& table, const Addresses& addresses);
    Renewal renewalDue(Clock::time_point now, const Table& table, const Addresses& addresses) const;
    bool scriptDue(Clock::time_point now, Renewal why) const;
    // Takes the script's list, or the table's when the script is not due or
    // fails; answers the script's reading when it ran.
    std::optional<Result<AdapterReading>> renewList(Clock::time_point now, const Table& table,
                                                    const Addresses& addresses, Renewal why);
    void adoptList(std::vector<Adapter> adapters, std::vector<Result<uint64_t>> luids, ListOrigin origin,
                   const Table& table, const Addresses& addresses);
    std::vector<uint64_t> knownLuids() const;
    Addresses readAddresses() const;
    Result<AdapterReading> scriptReading();
    Result<AdapterReading> nativeReading(const Table& table, bool tcpCountRead) const;
    void trace(const std::string& line) const;

    std::function<Result<AdapterReading>()> runScript_;
    NativeNet native_;
    std::function<Clock::time_point()> now_;
    const std::chrono::seconds retryOnChange_;
    std::function<bool()> lookedAt_;
    std::optional<int64_t> lastTcp_;  // of the last pass someone looked at

    // The list of the moment, each adapter's LUID (an error when its name
    // could not be mapped) and what the tables showed when it came (none
    // while the table could not be read).
    std::vector<Adapter> listed_;
    std::vector<Result<uint64_t>> luids_;
    ListOrigin origin_ = ListOrigin::Script;
    bool haveList_ = false;
    std::optional<InterfaceWatch> atList_;
    bool renewed_ = false;  // in this pass

    std::optional<Clock::time_point> scriptFailedAt_;  // the last run failed
    std::optional<Clock::time_point> linkSpeedRenewedAt_;
    int nativeFailures_ = 0;                           // in a row
    std::optional<Clock::time_point> fallbackUntil_;
};

}  // namespace vuko
