// What the dashboard's commands reach outside the window: the audit, the
// installer, reports, the network tests, the clipboard, the edit boxes. The
// program's entry provides it, so every command can be exercised without
// Windows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/records.hpp"
#include "core/result.hpp"
#include "desktop/command.hpp"
#include "desktop/edit_boxes.hpp"
#include "quality/quality_report.hpp"

namespace vuko {

class UiServices {
public:
    virtual ~UiServices() = default;
    virtual void paintSoon() = 0;
    virtual void controlsVisibility() = 0;
    // An edit box's text, trimmed; the box filled anew; the keys given to
    // the box with its text selected, ready to be typed over.
    virtual std::string editBoxText(EditBox box) = 0;
    virtual void setEditBoxText(EditBox box, std::string_view text) = 0;
    virtual void focusEditBox(EditBox box) = 0;
    // False when an audit was already running and none started.
    virtual bool scan() = 0;
    virtual Status runElevated(std::string_view arguments) = 0;
    virtual Status setStartup(bool enabled) = 0;
    virtual Status saveSettings(const Config& cfg) = 0;
    virtual Result<std::string> exportReport(ReportKind kind) = 0;
    // Writes the connection-quality report of the period and its outages'
    // CSV to the reports folder; the HTML file's path.
    virtual Result<std::string> saveQualityReport(quality::ReportPeriod period) = 0;
    virtual void openFolder(const std::string& path) = 0;
    virtual void message(std::string_view title, std::string_view text) = 0;
    // Runs the test on a task of its own; when it ends, its output goes to
    // finishNetworkTest.
    virtual void startNetworkTest(NetworkTestKind kind, std::string target, int64_t port) = 0;
    // Puts the text on the clipboard.
    virtual Status copyText(const std::string& text) = 0;
    // Reads the connections on a task of its own, unless a reading is under
    // way; the result goes to ui.connections.
    virtual void readConnections() = 0;
    // Esc: the window goes to the tray, as closing it does.
    virtual void hideWindow() = 0;
};

}  // namespace vuko
