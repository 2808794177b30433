// The one application state of a running instance.
#pragma once

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "core/done_signal.hpp"
#include "core/records.hpp"
#include "core/result.hpp"
#include "core/usage.hpp"

namespace vuko {

constexpr size_t kHistoryLimit = 60;

struct App {
    explicit App(std::string dataFolder) : base(std::move(dataFolder)) {}

    // Guards every field up to usage. Lock order: the desktop mutex
    // first, then this one.
    mutable std::shared_mutex mu;
    Live live;
    Snapshot latest;                // At is the zero time while there is none
    std::vector<Snapshot> history;  // oldest first
    Config cfg;
    bool scanning = false;
    ZonedTime lastScan;
    std::string scanError;  // text of the last failed audit; shown nowhere
    TrafficUsage usage;     // bytes by local day, added by the monitor

    const std::string base;  // fixed after creation, read without the lock
    DoneSignal done;

    // Makes a finished audit the latest, keeps the newest 60 and writes
    // history.json from a copy, outside the lock.
    void historySave(Snapshot snapshot);
    // Writes traffic-usage.json from a copy taken under the lock; the
    // monitor and the program's end may save at once, so one at a time.
    Status usageSave();

private:
    std::mutex usageFileMu;
};

// %LOCALAPPDATA%\VukoVirivizude\DorvanetAnaliz (computed, not created).
std::string appDir();
// The state for appDir() with settings.json and history.json loaded.
std::unique_ptr<App> newApp();
std::unique_ptr<App> newAppAt(std::string base);

std::string settingsPath(const App& app);
std::string historyPath(const App& app);
std::string usagePath(const App& app);

}  // namespace vuko
