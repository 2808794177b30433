/*
 * Turns a command into its effect: handleUi visits the command variant, and the CommandRunner
 * overload for its type changes the window's state or the settings and reaches the system through
 * UiServices. Window state is touched under ui.uiMu and settings under app.mu, each held for a
 * short block and released before a service is called. A network test spans two calls: networkTest
 * marks it as running and starts it, and finishNetworkTest later stores the output and lets the
 * next one begin.
 */
#include "desktop/commands.hpp"

#include <mutex>
#include <shared_mutex>

#include "core/files.hpp"
#include "core/text.hpp"
#include "desktop/connections_commands.hpp"
#include "desktop/frame.hpp"
#include "desktop/pages.hpp"
#include "desktop/quality_commands.hpp"
#include "desktop/quota_commands.hpp"
#include "diagnostics/diag.hpp"

namespace vuko {

namespace {

void networkTest(NetworkTestKind kind, DesktopState& ui, UiServices& s) {
    const std::string target = s.editBoxText(EditBox::target);
    const int64_t port = portFromText(s.editBoxText(EditBox::port));
    if (target.empty()) {
        s.message("Ağ testi", "Önce hedef IP adresini veya alan adını girin.");
        return;
    }
    {
        // The flag is checked and set under one lock and before the test starts. Set afterwards,
        // it could overwrite the false of a test that had already finished, and each later click
        // would then be ignored.
        std::lock_guard lock(ui.uiMu);
        if (ui.diagRunning) return;  // one test at a time; the click is ignored
        ui.diagRunning = true;
        ui.diagOutput.clear();
    }
    s.startNetworkTest(kind, target, port);
    s.paintSoon();
}

// The startup entry is changed first and the setting only after that succeeds, so a refusal leaves
// AutoStart as it was.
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
    // The settings are copied under the lock, so that saving them does not keep app.mu held.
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
    // A running audit is checked before the error, so a scanError left by an earlier one is not
    // shown as the answer to this click.
    if (app.scanning || app.scanError.empty()) return "Bir denetim zaten sürüyor; bitince sonuç burada görünür.";
    return app.scanError;
}

void exportReport(ReportKind kind, DesktopState& ui, UiServices& s) {
    Result<std::string> path = s.exportReport(kind);
    setStatus(ui, path ? "Rapor kaydedildi: " + *path : "Rapor oluşturulamadı: " + path.error().text);
}

// The new tab is stored before controlsVisibility and the page's own hook run, so both find it in
// place. Clearing the status text keeps a message about the former page off the new one; a page
// without a hook needs nothing more.
void selectTab(Tab tab, DesktopState& ui, UiServices& s) {
    {
        std::lock_guard lock(ui.uiMu);
        ui.activeTab = tab;
        ui.statusText.clear();
    }
    s.controlsVisibility();
    if (const auto shown = pageRow(tab).shown) shown(s);
}

// One handler per command; each asks for the paint it needs.
struct CommandRunner {
    // References only: the runner lives for a single visit and owns nothing.
    DesktopState& ui;
    App& app;
    UiServices& s;

    void operator()(const SelectTab& c) {
        selectTab(c.tab, ui, s);
        s.paintSoon();
    }
    void operator()(const SelectAdapter& c) {
        {
            std::lock_guard lock(ui.uiMu);
            ui.selectedAdapter = c.name;
        }
        s.paintSoon();
    }
    void operator()(const StartAudit&) {
        const bool started = s.scan();
        setStatus(ui, scanBanner(started, app));
        s.paintSoon();
    }
    void operator()(const InstallProgram&) {
        if (Status r = s.runElevated("--install"); !r) s.message("Kurulum", r.error().text);
        s.paintSoon();
    }
    void operator()(const ToggleAutostart&) {
        toggleAutostart(app, s);
        s.paintSoon();
    }
    void operator()(const ExportReport& c) {
        exportReport(c.kind, ui, s);
        s.paintSoon();
    }
    void operator()(const OpenReportsFolder&) {
        const std::string folder = joinPath(app.base, "reports");
        (void)createFolders(folder, kOwnerOnlyFolder);
        s.openFolder(folder);
        s.paintSoon();
    }
    // A refused click returns from networkTest before its paintSoon, since nothing on the page
    // changed.
    void operator()(const RunNetworkTest& c) { networkTest(c.kind, ui, s); }
    void operator()(const OpenQuotaForm&) { openQuotaForm(ui, app, s); }
    void operator()(const CloseQuotaForm&) { closeQuotaForm(ui, s); }
    void operator()(const SaveQuota&) { saveQuotaForm(ui, app, s); }
    void operator()(const ChooseQuotaAdapter& c) { chooseQuotaAdapter(c.name, ui, s); }
    void operator()(const SelectConnection& c) { selectConnection(c.pid, ui, s); }
    void operator()(const ScrollConnections& c) { scrollConnections(c.rows, ui, s); }
    void operator()(const CopyConnections&) { copyConnections(ui, s); }
    void operator()(const CopyOutages&) { copyOutages(ui, s); }
    void operator()(const ChooseReportPeriod& c) { chooseReportPeriod(c.period, ui, s); }
    void operator()(const SaveQualityReport&) { saveQualityReport(ui, s); }
    void operator()(const HideWindow&) { s.hideWindow(); }
};

}  // namespace

// The overload is chosen by the variant's type at compile time, so a new command type needs a
// handler in CommandRunner before this builds.
void handleUi(const Command& command, DesktopState& ui, App& app, UiServices& s) {
    std::visit(CommandRunner{ui, app, s}, command);
}

// Clearing diagRunning is what allows another test, so it has to be reached after a failed test
// too, with the failure as the output. Flag and text change under one lock, so a reader under uiMu
// sees both or neither.
void finishNetworkTest(DesktopState& ui, std::string output) {
    std::lock_guard lock(ui.uiMu);
    ui.diagRunning = false;
    ui.diagOutput = std::move(output);
    ++ui.changes;
}

}  // namespace vuko
