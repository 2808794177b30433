// What the dashboard's commands reach outside the window, provided by the
// program's entry: the audit, the installer, reports, the network tests,
// the clipboard and the edit boxes.
#pragma once

#include "core/app.hpp"
#include "desktop/desktop_state.hpp"
#include "desktop/ui_services.hpp"
#include "tray/tray_windows.hpp"

namespace vuko {

class WindowServices final : public UiServices {
public:
    WindowServices(App& app, DesktopState& ui, Tray& tray) : app_(app), ui_(ui), tray_(tray) {}

    void paintSoon() override;
    void controlsVisibility() override;
    std::string editBoxText(EditBox box) override;
    void setEditBoxText(EditBox box, std::string_view text) override;
    void focusEditBox(EditBox box) override;
    bool scan() override;
    Status runElevated(std::string_view arguments) override;
    Status setStartup(bool enabled) override;
    Status saveSettings(const Config& cfg) override;
    Result<std::string> exportReport(ReportKind kind) override;
    Result<std::string> saveQualityReport(quality::ReportPeriod period) override;
    void openFolder(const std::string& path) override;
    void message(std::string_view title, std::string_view text) override;
    void startNetworkTest(NetworkTestKind kind, std::string target, int64_t port) override;
    Status copyText(const std::string& text) override;
    void readConnections() override;
    void hideWindow() override;

private:
    App& app_;
    DesktopState& ui_;
    Tray& tray_;
};

}  // namespace vuko
