// What a painted target does, as a value: a click, a key and an accessible
// default action all hand the same Command to handleUi.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "desktop/tabs.hpp"
#include "diagnostics/test_kind.hpp"
#include "quality/quality_report.hpp"
#include "reports/report_kind.hpp"

namespace vuko {

struct SelectTab {
    Tab tab;
    bool operator==(const SelectTab&) const = default;
};
// The traffic page's adapter; empty: all adapters.
struct SelectAdapter {
    std::string name;
    bool operator==(const SelectAdapter&) const = default;
};
struct StartAudit {
    bool operator==(const StartAudit&) const = default;
};
struct InstallProgram {
    bool operator==(const InstallProgram&) const = default;
};
struct ToggleAutostart {
    bool operator==(const ToggleAutostart&) const = default;
};
struct ExportReport {
    ReportKind kind;
    bool operator==(const ExportReport&) const = default;
};
struct OpenReportsFolder {
    bool operator==(const OpenReportsFolder&) const = default;
};
struct RunNetworkTest {
    NetworkTestKind kind;
    bool operator==(const RunNetworkTest&) const = default;
};
struct OpenQuotaForm {
    bool operator==(const OpenQuotaForm&) const = default;
};
struct CloseQuotaForm {
    bool operator==(const CloseQuotaForm&) const = default;
};
struct SaveQuota {
    bool operator==(const SaveQuota&) const = default;
};
// The form's adapter option; empty: all adapters.
struct ChooseQuotaAdapter {
    std::string name;
    bool operator==(const ChooseQuotaAdapter&) const = default;
};
// Shows a program's details, or closes them when they are shown.
struct SelectConnection {
    uint32_t pid;
    bool operator==(const SelectConnection&) const = default;
};
// Rows to move the list by; negative scrolls up.
struct ScrollConnections {
    int32_t rows;
    bool operator==(const ScrollConnections&) const = default;
};
struct CopyConnections {
    bool operator==(const CopyConnections&) const = default;
};
// The connection-quality page: the outage list to the clipboard, the
// report's period, and the report written.
struct CopyOutages {
    bool operator==(const CopyOutages&) const = default;
};
struct ChooseReportPeriod {
    quality::ReportPeriod period;
    bool operator==(const ChooseReportPeriod&) const = default;
};
struct SaveQualityReport {
    bool operator==(const SaveQualityReport&) const = default;
};
// Esc: the window goes to the tray, as closing it does.
struct HideWindow {
    bool operator==(const HideWindow&) const = default;
};

using Command = std::variant<SelectTab, SelectAdapter, StartAudit, InstallProgram, ToggleAutostart, ExportReport,
                             OpenReportsFolder, RunNetworkTest, OpenQuotaForm, CloseQuotaForm, SaveQuota,
                             ChooseQuotaAdapter, SelectConnection, ScrollConnections, CopyConnections, CopyOutages, ChooseReportPeriod,
                             SaveQualityReport, HideWindow>;

// A short stable text of the command ("tab:3", "connection:42"): the
// identity of its target across frames, and readable in test failures.
std::string commandKey(const Command& command);

}  // namespace vuko
