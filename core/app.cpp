#include "core/app.hpp"

#include <filesystem>
#include <mutex>

#include "core/files.hpp"
#include "core/storage.hpp"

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
    (void)loadJSON(historyPath(*app), app->history);
    (void)loadJSON(usagePath(*app), app->usage);
    if (!app->history.empty()) {
        app->latest = app->history.back();
        app->lastScan = app->latest.At;
    }
    return app;
}

std::unique_ptr<App> newApp() { return newAppAt(appDir()); }

void App::historySave(Snapshot snapshot) {
    std::vector<Snapshot> copy;
    {
        std::unique_lock lock(mu);
        lastScan = snapshot.At;
        latest = snapshot;
        history.push_back(std::move(snapshot));
        if (history.size() > kHistoryLimit)
            history.erase(history.begin(), history.end() - kHistoryLimit);
        copy = history;
    }
    (void)saveJSON(historyPath(*this), copy);
}

Status App::usageSave() {
    TrafficUsage copy;
    {
        std::shared_lock lock(mu);
        copy = usage;
    }
    std::lock_guard file(usageFileMu);
    return saveJSON(usagePath(*this), copy);
}

}  // namespace vuko

