#include "core/app.hpp"

#include <filesystem>
#include <mutex>

#include "core/files.hpp"
#include "core/quota_settings.hpp"
#include "core/storage.hpp"
#include "core/timing_settings.hpp"

namespace vuko {

std::string appDir() {
    std::string root = environmentVariable("LOCALAPPDATA");
    if (root.empty()) root = environmentVariable("AppData");
    if (root.empty()) {
        std::error_code ec;
        root = pathText(std::filesystem::temp_directory_path(ec));
    }
    return joinPath(joinPath(root, "VukoVirivizude"), "DorvanetAnaliz");
}

std::string settingsPath(const App& app) { return joinPath(app.base, "settings.json"); }
std::string historyPath(const App& app) { return joinPath(app.base, "history.json"); }
std::string usagePath(const App& app) { return joinPath(app.base, "traffic-usage.json"); }

std::unique_ptr<App> newAppAt(std::string base) {
    auto app = std::make_unique<App>(std::move(base));
    // Whatever the files hold, the program starts: missing or broken files
    // leave the defaults and an empty history.
    (void)loadJSON(settingsPath(*app), app->cfg);
    // A quota or timing key out of range is read as the nearest valid value
    // and written back so, the other keys as they were read.
    if (correctQuotaSettings(app->cfg) | correctTimingSettings(app->cfg))
        (void)saveJSON(settingsPath(*app), app->cfg);
    (void)loadJSON(historyPath(*app), app->history);
    // A day after tomorrow (tomorrow may be today in another time zone) was
    // counted while the clock ran ahead.
    const CivilTime now = nowLocal().civil();
    size_t futureDays = 0;
    (void)loadJSON(usagePath(*app), app->usage, usageDateOfDay(daysFromCivil(now.year, now.month, now.day) + 1),
                   futureDays);
    if (futureDays > 0) app->loadNotice = kFutureDaysNotice;
    if (!app->history.empty()) {
        app->latest = app->history.back();
        app->lastScan = app->latest.At;
    }
    return app;
}

std::unique_ptr<App> newApp() { return newAppAt(appDir()); }

std::string usageSaveText(const Result<UsageSaved>& saved) {
    if (!saved) return "traffic-usage.json kaydedilemedi: " + saved.error().text;
    if (saved->newestDate.empty()) return "traffic-usage.json kaydedildi, gün yok";
    return "traffic-usage.json kaydedildi, " + saved->newestDate + ": " + std::to_string(saved->newestBytes) +
           " bayt";
}

void App::historySave(Snapshot snapshot) {
    std::lock_guard file(historyFileMu);
    std::vector<Snapshot> copy;
    {
        std::unique_lock lock(mu);
        lastScan = snapshot.At;
        latest = snapshot;
        scanError.clear();
        auditFailure.reset();
        history.push_back(std::move(snapshot));
        if (history.size() > kHistoryLimit)
            history.erase(history.begin(), history.end() - kHistoryLimit);
        copy = history;
    }
    changed();
    (void)saveJSON(historyPath(*this), copy);
}

Result<UsageSaved> App::writeUsage() {
    TrafficUsage copy;
    {
        std::shared_lock lock(mu);
        copy = usage;
    }
    if (Status s = saveJSON(usagePath(*this), copy); !s) return s.error();
    UsageSaved saved;
    if (!copy.Days.empty()) {
        saved.newestDate = copy.Days.back().Date;
        const AdapterUsage sum = dayTotals(copy, saved.newestDate, "");
        saved.newestBytes = addBytes(sum.Received, sum.Sent);
    }
    return saved;
}

Result<UsageSaved> App::usageSave() {
    std::lock_guard file(usageFileMu);
    return writeUsage();
}

Result<UsageSaved> App::saveBeforeSessionEnd(std::chrono::milliseconds wait) {
    {
        // Only waited for: the audit's own save holds the newest history.
        std::unique_lock history(historyFileMu, wait);
    }
    std::unique_lock file(usageFileMu, wait);
    if (!file.owns_lock()) return Error{"traffic-usage.json: önceki kayıt zamanında bitmedi"};
    return writeUsage();
}

}  // namespace vuko

