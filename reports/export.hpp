// Saving the latest audit as an HTML, CSV or JSON report file.
#pragma once

#include <functional>
#include <string>

#include "core/app.hpp"
#include "core/result.hpp"
#include "core/zoned_time.hpp"
#include "reports/report_kind.hpp"

namespace vuko {

// The data folder's "reports" folder (computed, not created).
std::string reportsFolder(const App& app);

// "Vuko-Rurozi-Ag-YYYYMMDD-HHMMSS.<kind>" from the time's own civil time.
std::string reportFileName(const ZonedTime& now, ReportKind kind);

// Writes app.latest as a report of that kind into the reports folder and
// returns the file's full path. The clock gives the local time for the file
// name and the HTML footer.
Result<std::string> exportReport(App& app, ReportKind kind,
                                 const std::function<ZonedTime()>& clock);

// exportReport with the computer's local clock.
Result<std::string> exportNative(App& app, ReportKind kind);

}  // namespace vuko
