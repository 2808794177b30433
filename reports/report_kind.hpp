// The report formats an audit is exported in.
#pragma once

#include <string_view>

#include "core/result.hpp"

namespace vuko {

enum class ReportKind { html, csv, json };

// "html", "csv", "json": also the file's extension.
std::string_view reportKindName(ReportKind kind);

// The kind whose name is exactly the text (lower case, nothing around it);
// "geçersiz rapor türü" for any other text.
Result<ReportKind> parseReportKind(std::string_view text);

}  // namespace vuko
