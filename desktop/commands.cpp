#include "desktop/commands.hpp"

#include <charconv>
#include <mutex>
#include <shared_mutex>

#include "core/files.hpp"
#include "core/text.hpp"
#include "desktop/connections_commands.hpp"
#include "desktop/frame.hpp"
#include "desktop/quota_commands.hpp"
#include "diagnostics/diag.hpp"

namespace vuko {

namespace {

// "tab:%d": a decimal number after the prefix, 0 when none can be read.
int64_t tabNumber(std::string_view rest) {
    rest = trimSpace(rest);
    if (!rest.empty() && rest[0] == '+') rest.remove_prefix(1);
    int64_t n = 0;
    const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    return r.ec == std::errc() ? n : 0;
}

void networkTest(std::string_view name, DesktopState& ui, UiServices& s) {
    const std::string target = s.targetText();
    const int64_t port = portFromText(s.portText());
    if (target.empty()) {
        s.message("Ağ testi", "Önce hedef IP adresini veya alan adını girin.");
        return;
    }
    {
        std::lock_guard lock(ui.uiMu);
        if (ui.diagRunning) return;  // one test at a time; the click is ignored
        ui.diagRunning = true;
        ui.diagOutput.clear();
    }
    s.startNetworkTest(std::string(name), target, port);
    s.paintSoon();
}

void toggleAutostart(App& app, UiServices& s) {
    bool wasOn;
    {
        std::shared_lock lock(app.mu);
        wasOn = app.cfg.AutoStart;
    }
    if (Status r = s.setStartup(!wasOn); !r) {
        s.message("Windows başlangıcı", r.error().text);
        return;
    }
    Config copy;
    {
        std::unique_lock lock(app.mu);
        app.cfg.AutoStart = !wasOn;
        copy = app.cfg;
    }
    app.changed();
    (void)s.saveSettings(copy);  // the new value holds in memory anyway
}

// The banner after the scan button: an audit started, one already runs (the
// click started nothing), or none could start, whose failure is recorded
// as an audit's and says why.
std::string scanBanner(bool started, const App& app) {
    if (started) return "Windows sistem denetimi başlatıldı.";
    std::shared_lock lock(app.mu);
    if (app.scanning || app.scanError.empty()) return "Bir denetim zaten sürüyor; bitince sonuç burada görünür.";
    return app.scanError;
}

void exportReport(std::string_view kind, DesktopState& ui, UiServices& s) {
    Result<std::string> path = s.exportReport(kind);
    setStatus(ui, path ? "Rapor kaydedildi: " + *path : "Rapor oluşturulamadı: " + path.error().text);
}

}  // namespace

void handleUi(std::string_view name, DesktopState& ui, App& app, UiServices& s) {
    if (startsWith(name, "tab:")) {
        {
            std::lock_guard lock(ui.uiMu);
            ui.activeTab = tabNumber(name.substr(4));
            ui.statusText.clear();
        }
        s.controlsVisibility();
        if (tabNumber(name.substr(4)) == kConnectionsTab) s.readConnections();
        s.paintSoon();
        return;
    }
    if (connectionsCommand(name, ui, s)) return;
    if (startsWith(name, "adapter:")) {
        {
            std::lock_guard lock(ui.uiMu);
            ui.selectedAdapter = std::string(name.substr(8));
        }
        s.paintSoon();
        return;
    }
    if (startsWith(name, "quota:")) {
        quotaCommand(name.substr(6), ui, app, s);
        return;
    }
    if (name == "ping" || name == "dns" || name == "trace" || name == "port") {
        networkTest(name, ui, s);
        return;
    }
    if (name == "scan") {
        const bool started = s.scan();
        setStatus(ui, scanBanner(started, app));
    } else if (name == "install") {
        if (Status r = s.runElevated("--install"); !r) s.message("Kurulum", r.error().text);
    } else if (name == "autostart") {
        toggleAutostart(app, s);
    } else if (name == "export:csv" || name == "export:html" || name == "export:json") {
        exportReport(name.substr(7), ui, s);
    } else if (name == "alladapters") {
        std::lock_guard lock(ui.uiMu);
        ui.selectedAdapter.clear();
    } else if (name == "openreports") {
        const std::string folder = joinPath(app.base, "reports");
        (void)createFolders(folder, kOwnerOnlyFolder);
        s.openFolder(folder);
    }
    s.paintSoon();
}

void finishNetworkTest(DesktopState& ui, std::string output) {
    std::lock_guard lock(ui.uiMu);
    ui.diagRunning = false;
    ui.diagOutput = std::move(output);
    ++ui.changes;
}

}  // namespace vuko
