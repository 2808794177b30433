// What a click on the dashboard does: the command behind each painted
// target. The outside world is reached through UiServices, so every command
// can be exercised without Windows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/app.hpp"
#include "core/result.hpp"
#include "desktop/desktop_state.hpp"

namespace vuko {

class UiServices {
public:
    virtual ~UiServices() = default;
    virtual void paintSoon() = 0;
    virtual void controlsVisibility() = 0;
    virtual std::string targetText() = 0;  // trimmed
    virtual std::string portText() = 0;    // trimmed
    // The quota form's boxes: their texts, trimmed, and filled anew with
    // the focus in the first.
    virtual std::string quotaLimitText() = 0;
    virtual std::string quotaStartDayText() = 0;
    virtual void fillQuotaBoxes(std::string_view limit, std::string_view startDay) = 0;
    // True when an audit started; false when one already runs or none could.
    virtual bool scan() = 0;
    virtual Status runElevated(std::string_view arguments) = 0;
    virtual Status setStartup(bool enabled) = 0;
    virtual Status saveSettings(const Config& cfg) = 0;
    virtual Result<std::string> exportReport(std::string_view kind) = 0;
    virtual void openFolder(const std::string& path) = 0;
    virtual void message(std::string_view title, std::string_view text) = 0;
    // Runs the test on a task of its own; when it ends, its output goes to
    // finishNetworkTest.
    virtual void startNetworkTest(std::string kind, std::string target, int64_t port) = 0;
    // Puts the text on the clipboard.
    virtual Status copyText(const std::string& text) = 0;
    // Reads the connections on a task of its own, unless a reading is under
    // way; the result goes to ui.connections.
    virtual void readConnections() = 0;
};

// Carries out one command on the window's thread, without uiMu held.
void handleUi(std::string_view name, DesktopState& ui, App& app, UiServices& services);

// The end of a network test: the output replaces "Test çalışıyor…".
void finishNetworkTest(DesktopState& ui, std::string output);

}  // namespace vuko
