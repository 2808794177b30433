/*
 * Joins two sources into one reading: a kept list supplies the adapters and their texts, the
 * interface table their counters. read() wraps readPass(), which first lets followLinkSpeeds()
 * absorb a change of speeds alone, then asks renewalDue() whether renewList() must replace the
 * list, and last has nativeReading() lay fresh counters over it. listed_ and luids_ run parallel
 * by index and change together in adoptList(), while atList_ holds the snapshot that later passes
 * are compared with. Nothing here locks, so calls must not overlap.
 */
#include "collect/adapter_source.hpp"

#include "collect/native_net_list.hpp"
#include "collect/native_net_text.hpp"

namespace vuko {

namespace {

// "Vuko bağdaştırıcılar (betik): Ethernet 1000/500, Wi-Fi 2000/900":
// each adapter with its received and sent bytes.
std::string listTrace(const char* origin, const AdapterReading& reading) {
    std::string line = std::string("Vuko bağdaştırıcılar (") + origin + "):";
    for (size_t i = 0; i < reading.adapters.size(); ++i) {
        const Adapter& a = reading.adapters[i];
        line += (i == 0 ? " " : ", ") + a.Name + " " + std::to_string(a.InBytes) + "/" + std::to_string(a.OutBytes);
    }
    return line;
}

}  // namespace

AdapterSource::AdapterSource(std::function<Result<AdapterReading>()> runScript, NativeNet native,
                             std::function<Clock::time_point()> now, std::chrono::seconds retryOnChange)
    : runScript_(std::move(runScript)),
      native_(std::move(native)),
      now_(std::move(now)),
      retryOnChange_(retryOnChange) {}

void AdapterSource::trace(const std::string& line) const {
    if (native_.trace) native_.trace(line);
}

// Unmapped adapters are left out, so the result can be shorter than listed_ and its indexes need
// not match; callers pair entries by LUID value instead.
std::vector<uint64_t> AdapterSource::knownLuids() const {
    std::vector<uint64_t> luids;
    for (const Result<uint64_t>& luid : luids_) {
        if (luid) luids.push_back(*luid);
    }
    return luids;
}

// A missing reader and a failed read both give nullopt, meaning "not known", which the watch keeps
// apart from an empty set of addresses.
AdapterSource::Addresses AdapterSource::readAddresses() const {
    if (!native_.ipv4Addresses) return std::nullopt;
    Result<std::vector<InterfaceAddress>> addresses = native_.ipv4Addresses();
    if (!addresses) return std::nullopt;
    return std::move(*addresses);
}

// The order matters: the unreadable table is ruled out first because the later checks dereference
// it.
AdapterSource::Renewal AdapterSource::renewalDue(Clock::time_point now, const Table& table,
                                                 const Addresses& addresses) const {
    if (!table) return Renewal::TableUnreadable;
    if (!haveList_) return Renewal::Change;
    if (atList_ && listMayHaveChanged(*atList_, watchOf(*table, addresses, knownLuids()))) return Renewal::Change;
    if (origin_ == ListOrigin::Table && scriptFailedAt_ && now - *scriptFailedAt_ >= kScriptRetry)
        return Renewal::ScriptRetry;
    return Renewal::None;
}

// Only a change has to wait. With retryOnChange_ at 60 s and a failure at second 0, a change at
// second 20 gets its list from the table, and one at second 60 runs the script again.
bool AdapterSource::scriptDue(Clock::time_point now, Renewal why) const {
    if (why != Renewal::Change || !scriptFailedAt_) return true;
    return now - *scriptFailedAt_ >= retryOnChange_;
}

void AdapterSource::adoptList(std::vector<Adapter> adapters, std::vector<Result<uint64_t>> luids,
                              ListOrigin origin, const Table& table, const Addresses& addresses) {
    listed_ = std::move(adapters);
    luids_ = std::move(luids);
    origin_ = origin;
    haveList_ = true;
    atList_.reset();
    // Needs the new luids_ already in place, since knownLuids() reads them. The table was read
    // before the script ran, so a change during that run still differs from this snapshot on the
    // next pass.
    if (table) atList_ = watchOf(*table, addresses, knownLuids());
}

// The result has three states: nullopt when the script was not due, an error when it ran and
// failed, a reading when it answered.
std::optional<Result<AdapterReading>> AdapterSource::renewList(Clock::time_point now, const Table& table,
                                                               const Addresses& watchedAddresses, Renewal why) {
    renewed_ = true;
    // A new list is compared with what the tables show from now on: with
    // its addresses, also while nobody looks.
    const Addresses addresses = watchedAddresses || !table ? watchedAddresses : readAddresses();
    std::optional<Result<AdapterReading>> script;
    if (scriptDue(now, why)) {
        script = scriptReading();
        if (*script) {
            scriptFailedAt_.reset();
            std::vector<Result<uint64_t>> luids;
            // A failed lookup is stored as an error rather than skipped, which keeps luids_
            // aligned with the adapters.
            for (const Adapter& a : (*script)->adapters) luids.push_back(native_.luidOf(a.Name));
            adoptList((*script)->adapters, std::move(luids), ListOrigin::Script, table, addresses);
            return script;
        }
        scriptFailedAt_ = now;
        trace("Vuko bağdaştırıcı betiği çalışmadı: " + script->error().text);
    }
    if (!table) {
        // As any failed reading; a list is taken again next pass.
        haveList_ = false;
        return script;
    }
    std::optional<std::vector<uint64_t>> ipInterfaces;
    if (native_.ipInterfaces) {
        if (Result<std::vector<uint64_t>> luids = native_.ipInterfaces()) ipInterfaces = std::move(*luids);
    }
    // Unknown addresses count as none for the list, but adoptList() still receives the nullopt, so
    // the snapshot records them as unknown.
    TableList list = tableList(*table, addresses.value_or(std::vector<InterfaceAddress>{}), ipInterfaces);
    adoptList(std::move(list.adapters), {list.luids.begin(), list.luids.end()}, ListOrigin::Table, table,
              addresses);
    return script;
}

bool AdapterSource::followLinkSpeeds(Clock::time_point now, const Table& table, const Addresses& addresses) {
    if (!table || !haveList_ || !atList_) return false;
    InterfaceWatch current = watchOf(*table, addresses, knownLuids());
    if (!onlyLinkSpeedsChanged(*atList_, current)) return false;
    // For example, a first speed change at minute 0 renews the list, one at minute 14 is written
    // in place, and one at minute 15 renews again.
    if (!linkSpeedRenewedAt_ || now - *linkSpeedRenewedAt_ >= kLinkSpeedRenewal) {
        linkSpeedRenewedAt_ = now;  // this one renews the list
        return false;
    }
    // Both watches were built from the same luids_, so k names the same interface in each.
    for (size_t k = 0; k < current.listed.size(); ++k) {
        const ListedInterface& item = current.listed[k];
        uint64_t& known = atList_->listed[k].linkSpeed;
        if (item.linkSpeed == known) continue;
        // The snapshot moves along with the text; otherwise the next pass would take this same
        // speed for a change and renew the list.
        known = item.linkSpeed;
        for (size_t i = 0; i < listed_.size(); ++i)
            if (luids_[i] && *luids_[i] == item.luid) listed_[i].LinkSpeed = linkSpeedText(item.linkSpeed);
    }
    return true;
}

// All or nothing: one adapter without a LUID fails the whole reading instead of silently dropping
// out of it.
Result<AdapterReading> AdapterSource::nativeReading(const Table& table, bool tcpCountRead) const {
    if (!table) return table.error();
    std::vector<uint64_t> luids;
    luids.reserve(luids_.size());
    for (size_t i = 0; i < luids_.size(); ++i) {
        if (!luids_[i])
            return wrap("\"" + listed_[i].Name + "\" adaptörünün arabirimi bulunamadı", luids_[i].error());
        luids.push_back(*luids_[i]);
    }
    Result<std::vector<Adapter>> adapters = countersFromTable(listed_, luids, *table);
    if (!adapters) return adapters.error();
    return AdapterReading{std::move(*adapters), lastTcp_, tcpCountRead, CounterSource::Native};
}

Result<AdapterReading> AdapterSource::scriptReading() {
    Result<AdapterReading> reading = runScript_();
    if (reading) reading->source = CounterSource::Script;
    return reading;
}

Result<AdapterReading> AdapterSource::read() {
    renewed_ = false;
    Result<AdapterReading> reading = readPass();
    if (renewed_ && reading && haveList_)
        trace(listTrace(origin_ == ListOrigin::Script ? "betik" : "arabirim tablosu", *reading));
    return reading;
}

Result<AdapterReading> AdapterSource::readPass() {
    const Clock::time_point now = now_();
    // During the fallback the in-process tables are not touched at all.
    if (fallbackUntil_ && now < *fallbackUntil_) return scriptReading();
    const bool retrying = fallbackUntil_.has_value();
    if (retrying) {
        // The list is taken afresh with the first in-process reading.
        fallbackUntil_.reset();
        haveList_ = false;
    }

    const Table table = native_.interfaces();
    const bool lookedAt = !lookedAt_ || lookedAt_();
    const Addresses addresses = table && lookedAt ? readAddresses() : std::nullopt;
    // The list came while the table could not be read: what the tables
    // show now is what later passes are compared with.
    if (table && haveList_ && !atList_) atList_ = watchOf(*table, addresses, knownLuids());
    std::optional<Result<AdapterReading>> script;
    const bool speedsWritten = followLinkSpeeds(now, table, addresses);
    if (const Renewal why = speedsWritten ? Renewal::None : renewalDue(now, table, addresses); why != Renewal::None) {
        script = renewList(now, table, addresses, why);
        // The list is missing here only when the table was unreadable and the script failed, so
        // script is set and holds that error.
        if (!haveList_) return std::move(*script);
    }
    const bool tcpCountRead = lookedAt && table;
    if (tcpCountRead) lastTcp_ = native_.establishedTcp();
    Result<AdapterReading> native = nativeReading(table, tcpCountRead);
    // Skipped once the script has run, which limits a pass to one script start.
    if (!native && !script) {
        // The list or its LUIDs may be what failed: take them afresh.
        script = renewList(now, table, addresses, Renewal::Change);
        if (!haveList_) return std::move(*script);
        native = nativeReading(table, tcpCountRead);
    }
    if (native) {
        nativeFailures_ = 0;
        return native;
    }
    const bool scriptAnswered = script && *script;
    // A first failure only counts, and the second in a row starts the fallback. After a fallback
    // has run out, a single failure starts the next one.
    if (retrying || ++nativeFailures_ >= 2) {
        // Back to the script on every pass, starting with its reading of
        // this pass.
        nativeFailures_ = 0;
        fallbackUntil_ = now + kNativeRetry;
        haveList_ = false;
    }
    // The script's good reading of this pass serves rather than a failure.
    if (scriptAnswered) return std::move(*script);
    // Reached with a good script reading absent, so the caller gets the in-process error.
    return native;
}

}  // namespace vuko
