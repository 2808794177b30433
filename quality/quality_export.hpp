// Saving the connection-quality report: the HTML of a period and its
// outages as CSV beside it, in the reports folder.
#pragma once

#include <string>

#include "core/app.hpp"
#include "core/result.hpp"
#include "quality/quality_report.hpp"

namespace vuko {

// Writes <base>.html and <base>.csv (internet-kalitesi-YYYYMMDD-HHMMSS from
// input.now) and returns the HTML file's full path.
Result<std::string> exportQualityReport(const App& app, const quality::ReportInput& input);

}  // namespace vuko
