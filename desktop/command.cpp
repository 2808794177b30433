/*
 * Gives each Command its text key: commandKey visits the variant with KeyOf, which has one
 * overload per alternative. Commands that carry data put it in the key, which keeps targets of the
 * same kind apart, and the others return a fixed text. There is no catch-all overload, so an
 * alternative added to Command does not compile until it has one here.
 */
#include "desktop/command.hpp"

namespace vuko {

namespace {

struct KeyOf {
    std::string operator()(const SelectTab& c) const { return "tab:" + std::to_string(tabIndex(c.tab)); }
    std::string operator()(const SelectAdapter& c) const { return "adapter:" + c.name; }
    std::string operator()(const StartAudit&) const { return "scan"; }
    std::string operator()(const InstallProgram&) const { return "install"; }
    std::string operator()(const ToggleAutostart&) const { return "autostart"; }
    std::string operator()(const ExportReport& c) const { return "export:" + std::string(reportKindName(c.kind)); }
    std::string operator()(const OpenReportsFolder&) const { return "openreports"; }
    // This key has no prefix, so a test's name must differ from the fixed words such as "scan" and
    // "hide".
    std::string operator()(const RunNetworkTest& c) const { return std::string(networkTestName(c.kind)); }
    std::string operator()(const OpenQuotaForm&) const { return "quota:open"; }
    std::string operator()(const CloseQuotaForm&) const { return "quota:close"; }
    std::string operator()(const SaveQuota&) const { return "quota:save"; }
    // The longer prefix keeps the form's option apart from the traffic page's target for the same
    // adapter.
    std::string operator()(const ChooseQuotaAdapter& c) const { return "quota:adapter:" + c.name; }
    std::string operator()(const SelectConnection& c) const { return "connection:" + std::to_string(c.pid); }
    std::string operator()(const ScrollConnections& c) const {
        return "connections:scroll:" + std::to_string(c.rows);
    }
    std::string operator()(const CopyConnections&) const { return "connections:copy"; }
    std::string operator()(const CopyOutages&) const { return "quality:copy"; }
    std::string operator()(const ChooseReportPeriod& c) const {
        return c.period == quality::ReportPeriod::thisMonth ? "quality:period:month" : "quality:period:30days";
    }
    std::string operator()(const SaveQualityReport&) const { return "quality:report"; }
    std::string operator()(const HideWindow&) const { return "hide"; }
};

}  // namespace

std::string commandKey(const Command& command) { return std::visit(KeyOf{}, command); }

}  // namespace vuko
