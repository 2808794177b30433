// The connection-quality page's commands: the outage list to the
// clipboard, the report's period and the report.
#pragma once

#include "desktop/desktop_state.hpp"
#include "desktop/ui_services.hpp"

namespace vuko {

void copyOutages(DesktopState& ui, UiServices& s);
void chooseReportPeriod(quality::ReportPeriod period, DesktopState& ui, UiServices& s);
void saveQualityReport(DesktopState& ui, UiServices& s);

}  // namespace vuko
