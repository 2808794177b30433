/*
 * Builds both forms of the report from the same input and writes them under one base name,
 * creating the owner-only folder first.
 */
#include "quality/quality_export.hpp"

#include "core/files.hpp"
#include "reports/export.hpp"

namespace vuko {

Result<std::string> exportQualityReport(const App& app, const quality::ReportInput& input) {
    const std::string folder = reportsFolder(app);
    if (Status made = createFolders(folder, kOwnerOnlyFolder); !made) return made.error();
    const std::string base = joinPath(folder, quality::qualityReportBaseName(input.now));
    // The CSV goes first, so a failure here leaves no HTML without its CSV beside it.
    if (Status csv = writeFile(base + ".csv", quality::qualityReportCsv(input), kOwnerOnlyFile); !csv)
        return csv.error();
    if (Status html = writeFile(base + ".html", quality::qualityReportHtml(input), kOwnerOnlyFile); !html)
        return html.error();
    return base + ".html";
}

}  // namespace vuko
