/*
 * Turns report kinds into names and back; parsing tries reportKindName on each listed kind, so a
 * new kind belongs in both the switch and the list.
 */
#include "reports/report_kind.hpp"

namespace vuko {

std::string_view reportKindName(ReportKind kind) {
    switch (kind) {
        case ReportKind::html: return "html";
        case ReportKind::csv: return "csv";
        case ReportKind::json: break;
    }
    return "json";
}

Result<ReportKind> parseReportKind(std::string_view text) {
    for (ReportKind kind : {ReportKind::html, ReportKind::csv, ReportKind::json})
        if (text == reportKindName(kind)) return kind;
    return Error{"geçersiz rapor türü"};
}

}  // namespace vuko
