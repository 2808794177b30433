// The one application state of a running instance.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "core/done_signal.hpp"
#include "core/records.hpp"
#include "core/result.hpp"
#include "core/usage.hpp"

namespace vuko {

constexpr size_t kHistoryLimit = 60;

// What a save of traffic-usage.json wrote: its newest day, for the
// development traces.
struct UsageSaved {
    std::string newestDate;    // empty when there are no days
    uint64_t newestBytes = 0;  // received and sent that day, all adapters
};

struct App {
    explicit App(std::string dataFolder) : base(std::move(dataFolder)) {}

    // Guards every field up to usage. Lock order: the desktop mutex or a
    // file mutex below first, then this one.
    mutable std::shared_mutex mu;
    Live live;
    Snapshot latest;                // At is the zero time while there is none
    std::vector<Snapshot> history;  // oldest first
    Config cfg;
    bool scanning = false;
    ZonedTime lastScan;
    // The last failed audit: its whole text, and what the Windows and
    // settings pages show of it. Both stay while a new audit runs and go
    // when one succeeds.
    std::string scanError;
    std::optional<AuditFailure> auditFailure;
    TrafficUsage usage;     // bytes by local day, added by the monitor
    // What each adapter moved since the program started, added from the
    // same deltas as usage, so a restarted adapter never makes it go back.
    std::vector<AdapterUsage> movedSinceStart;

    // What loading the stored files found that the user must hear of, for
    // the status banner of the first frame; set before any task starts,
    // then read without the lock.
    std::string loadNotice;

    // Another stored file written at the session's end (internet-quality.json),
    // waiting at most the time given for a save under way; answers what the
    // trace says. Set by the composition root before any window exists.
    std::function<std::string(std::chrono::milliseconds)> alsoSaveAtSessionEnd;

    const std::string base;  // fixed after creation, read without the lock
    DoneSignal done;

    // Counted up after every change a frame may show, so the window can
    // tell whether what it painted is still current without copying the
    // state: `changes` for audits, settings and flags, `liveChanges` for
    // each monitor pass (live figures and usage).
    std::atomic<uint64_t> changes{0};
    std::atomic<uint64_t> liveChanges{0};
    void changed() { changes.fetch_add(1, std::memory_order_release); }
    void liveChanged() { liveChanges.fetch_add(1, std::memory_order_release); }

    // Makes a finished audit the latest, ends the last failure, keeps the
    // newest 60 and writes history.json from a copy, outside the lock.
    void historySave(Snapshot snapshot);
    // Writes traffic-usage.json from a copy taken under the lock. The
    // monitor, the program's end and the session's end may save at once:
    // one at a time, each copy taken when its turn comes, so an older copy
    // is never written over a newer one.
    Result<UsageSaved> usageSave();
    // Windows is ending the session and may end the process as soon as it
    // has the answer: an audit's history.json save under way is let finish
    // and the usage totals are written, waiting at most `wait` for each.
    Result<UsageSaved> saveBeforeSessionEnd(std::chrono::milliseconds wait);

private:
    Result<UsageSaved> writeUsage();  // usageFileMu held
    std::timed_mutex historyFileMu;
    std::timed_mutex usageFileMu;
};

inline constexpr const char* kFutureDaysNotice =
    "Veri kullanımında ileri tarihli günler ayrıldı (bilgisayarın saati yanlış olabilir).";

// %LOCALAPPDATA%\VukoVirivizude\DorvanetAnaliz (computed, not created).
std::string appDir();
// The state for appDir() with settings.json and history.json loaded.
std::unique_ptr<App> newApp();
std::unique_ptr<App> newAppAt(std::string base);

// "traffic-usage.json kaydedildi, 2026-12-14: 1234 bayt", or why not.
std::string usageSaveText(const Result<UsageSaved>& saved);

std::string settingsPath(const App& app);
std::string historyPath(const App& app);
std::string usagePath(const App& app);

}  // namespace vuko
