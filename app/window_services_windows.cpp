/*
 * Turns the dashboard's commands into calls of the free functions behind them, most in a single
 * line that adds the state the function needs. The object owns nothing: app, window state and tray
 * are references that must outlive it. The quality report gathers its input under two locks, one
 * after the other, and the network test reports back through a callback.
 */
#include "app/window_services_windows.hpp"

#include <mutex>
#include <shared_mutex>

#include "collect/audit.hpp"
#include "core/storage.hpp"
#include "core/win32_windows.hpp"
#include "desktop/clipboard_windows.hpp"
#include "desktop/commands.hpp"
#include "desktop/connections_reading_windows.hpp"
#include "desktop/desktop_state_windows.hpp"
#include "desktop/edit_boxes_windows.hpp"
#include "diagnostics/network_test.hpp"
#include "install/platform_windows.hpp"
#include "reports/explorer.hpp"
#include "reports/export.hpp"
#include "quality/quality_export.hpp"
#include "tray/tray_windows.hpp"

namespace vuko {

void WindowServices::paintSoon() { vuko::paintSoon(ui_); }
void WindowServices::controlsVisibility() { vuko::controlsVisibility(ui_); }
std::string WindowServices::editBoxText(EditBox box) { return vuko::editBoxText(ui_, box); }
void WindowServices::setEditBoxText(EditBox box, std::string_view text) {
    vuko::setEditBoxText(ui_, box, text);
}
void WindowServices::focusEditBox(EditBox box) { vuko::focusEditBox(ui_, box); }

bool WindowServices::scan() { return vuko::scan(app_); }
// The vuko:: prefix matters: without it the name would find this member first, and the call would
// repeat itself without end.
Status WindowServices::runElevated(std::string_view arguments) { return vuko::runElevated(arguments); }
Status WindowServices::setStartup(bool enabled) { return vuko::setStartup(enabled); }
// Writes the file only; the settings in app_.cfg stay as they are.
Status WindowServices::saveSettings(const Config& cfg) { return saveJSON(settingsPath(app_), cfg); }
Result<std::string> WindowServices::saveQualityReport(quality::ReportPeriod period) {
    std::shared_ptr<const QualityMonitor> monitor;
    {
        // The copied pointer keeps the monitor alive after the lock is released, so uiMu is not
        // held while the report is built.
        std::lock_guard lock(ui_.uiMu);
        monitor = ui_.qualityMonitor;
    }
    if (!monitor) return Error{"bağlantı kalitesi izlenmiyor"};
    const quality::QualityView view = monitor->view();
    quality::ReportInput input;
    input.period = period;
    input.now = nowLocal();
    {
        // Taken after uiMu has been released, so the two locks do not nest here; a shared lock is
        // enough to copy the name.
        std::shared_lock lock(app_.mu);
        input.computer = app_.latest.Computer;
    }
    if (input.computer.empty()) input.computer = environmentVariable("COMPUTERNAME");
    input.gatewayAddress = view.targets[quality::targetIndex(quality::Target::gateway)].address;
    input.internetAddress = view.targets[quality::targetIndex(quality::Target::internet)].address;
    input.store = monitor->store();
    return exportQualityReport(app_, input);
}

Result<std::string> WindowServices::exportReport(ReportKind kind) {
    return exportNative(app_, kind);
}
void WindowServices::openFolder(const std::string& path) { openExplorer(path); }
void WindowServices::message(std::string_view title, std::string_view text) { nativeMessage(title, text); }

void WindowServices::startNetworkTest(NetworkTestKind kind, std::string target, int64_t port) {
    DesktopState& ui = ui_;
    // The callback captures the state and not this: WindowServices lives only as long as
    // runDesktop, the state as long as the process. The output is handed over before the paint is
    // asked for, so that paint can show it.
    vuko::startNetworkTest(kind, std::move(target), port, [&ui](std::string output) {
        finishNetworkTest(ui, std::move(output));
        vuko::paintSoon(ui);
    });
}

Status WindowServices::copyText(const std::string& text) {
    return copyToClipboard(mainWindowOf(ui_), text);
}

void WindowServices::readConnections() { readConnectionsSoon(ui_); }

void WindowServices::hideWindow() {
    // As closing does; without the tray icon the window stays.
    if (tray_.ready()) ShowWindow(mainWindowOf(ui_), SW_HIDE);
}

}  // namespace vuko
