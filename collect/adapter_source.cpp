#include "collect/adapter_source.hpp"

#include <algorithm>

namespace vuko {

namespace {

std::vector<uint64_t> sortedLuids(const std::vector<InterfaceRow>& table) {
    std::vector<uint64_t> luids;
    luids.reserve(table.size());
    for (const InterfaceRow& row : table) luids.push_back(row.luid);
    std::sort(luids.begin(), luids.end());
    return luids;
}

}  // namespace

AdapterSource::AdapterSource(std::function<Result<AdapterReading>()> runScript, NativeNet native,
                             std::function<Clock::time_point()> now)
    : runScript_(std::move(runScript)), native_(std::move(native)), now_(std::move(now)) {}

bool AdapterSource::listOutOfDate(Clock::time_point now, const Result<std::vector<InterfaceRow>>& table) const {
    if (!haveList_ || !table) return true;
    if (!lastScript_ || now - *lastScript_ >= kScriptRefresh) return true;
    if (!interfacesAtList_) return false;  // the table is noted with this reading
    if (sortedLuids(*table) != *interfacesAtList_) return true;
    for (size_t i = 0; i < listed_.size(); ++i) {
        if (!luids_[i]) continue;  // already a failure of the in-process reading
        const InterfaceRow* row = interfaceRow(*table, *luids_[i]);
        if (!row || row->operStatus != operAtList_[i]) return true;
    }
    return false;
}

void AdapterSource::adoptList(std::vector<Adapter> adapters, const Result<std::vector<InterfaceRow>>& table) {
    listed_ = std::move(adapters);
    luids_.clear();
    for (const Adapter& a : listed_) luids_.push_back(native_.luidOf(a.Name));
    haveList_ = true;
    interfacesAtList_.reset();
    if (table) noteTable(*table);
}

void AdapterSource::noteTable(const std::vector<InterfaceRow>& table) {
    interfacesAtList_ = sortedLuids(table);
    operAtList_.clear();
    for (const Result<uint64_t>& luid : luids_) {
        const InterfaceRow* row = luid ? interfaceRow(table, *luid) : nullptr;
        operAtList_.push_back(row ? row->operStatus : 0);
    }
}

Result<AdapterReading> AdapterSource::nativeReading(const Result<std::vector<InterfaceRow>>& table) const {
    if (!table) return table.error();
    std::vector<uint64_t> luids;
    luids.reserve(luids_.size());
    for (size_t i = 0; i < luids_.size(); ++i) {
        if (!luids_[i])
            return wrap("\"" + listed_[i].Name + "\" bağdaştırıcısının arabirimi bulunamadı", luids_[i].error());
        luids.push_back(*luids_[i]);
    }
    Result<std::vector<Adapter>> adapters = countersFromTable(listed_, luids, *table);
    if (!adapters) return adapters.error();
    return AdapterReading{std::move(*adapters), native_.establishedTcp(), CounterSource::Native};
}

Result<AdapterReading> AdapterSource::scriptReading(Clock::time_point now) {
    lastScript_ = now;
    Result<AdapterReading> reading = runScript_();
    if (reading) reading->source = CounterSource::Script;
    return reading;
}

Result<AdapterReading> AdapterSource::takeList(Clock::time_point now,
                                               const Result<std::vector<InterfaceRow>>& table) {
    Result<AdapterReading> reading = scriptReading(now);
    if (reading) {
        adoptList(reading->adapters, table);
    } else {
        // As any failed reading; the list is asked for again next pass.
        haveList_ = false;
    }
    return reading;
}

Result<AdapterReading> AdapterSource::read() {
    const Clock::time_point now = now_();
    if (fallbackUntil_ && now < *fallbackUntil_) return scriptReading(now);
    const bool retrying = fallbackUntil_.has_value();
    if (retrying) {
        // The list is taken afresh with the first in-process reading.
        fallbackUntil_.reset();
        haveList_ = false;
    }

    const Result<std::vector<InterfaceRow>> table = native_.interfaces();
    // The list came while the table could not be read: what the table
    // shows now is what later passes are compared with.
    if (table && haveList_ && !interfacesAtList_) noteTable(*table);
    std::optional<Result<AdapterReading>> script;
    if (listOutOfDate(now, table)) {
        script = takeList(now, table);
        if (!*script) return std::move(*script);
    }
    Result<AdapterReading> native = nativeReading(table);
    if (!native && !script) {
        // The list or its LUIDs may be what failed: take them afresh.
        script = takeList(now, table);
        if (!*script) return std::move(*script);
        native = nativeReading(table);
    }
    if (native) {
        nativeFailures_ = 0;
        return native;
    }
    if (retrying || ++nativeFailures_ >= 2) {
        // Back to the script on every pass, starting with its reading of
        // this pass.
        nativeFailures_ = 0;
        fallbackUntil_ = now + kNativeRetry;
        haveList_ = false;
        return std::move(*script);
    }
    return native;
}

}  // namespace vuko
