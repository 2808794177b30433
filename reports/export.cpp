/*
 * Saves the latest audit as a report file. exportReport takes a private copy of the audit, makes
 * the reports folder, reads the clock, then renders and writes in one of three formats. The first
 * step that fails ends the export, and its error goes back to the caller unchanged.
 */
#include "reports/export.hpp"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <shared_mutex>

#include "core/files.hpp"
#include "core/records_json.hpp"
#include "reports/csv_report.hpp"
#include "reports/html_report.hpp"

namespace vuko {

namespace {

// The CSV is an ordinary document; the HTML and JSON reports hold the whole
// audit and stay owner-only.
constexpr auto kCsvMode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                          std::filesystem::perms::group_read | std::filesystem::perms::group_write |
                          std::filesystem::perms::others_read | std::filesystem::perms::others_write;

// The copy is made before the lock is released on return, so rendering and disk work never hold
// app.mu. The calling thread must not already hold app.mu.
Snapshot copyLatest(const App& app) {
    std::shared_lock lock(app.mu);
    return app.latest;
}

}  // namespace

std::string reportsFolder(const App& app) { return joinPath(app.base, "reports"); }

std::string reportFileName(const ZonedTime& now, ReportKind kind) {
    const CivilTime c = now.civil();
    char stamp[40];
    // Leading zeros keep each field at a fixed width, so names of one kind sort by time: 14
    // December 2026, 07:08:09 gives 20261214-070809.
    std::snprintf(stamp, sizeof stamp, "%04lld%02d%02d-%02d%02d%02d", static_cast<long long>(c.year),
                  c.month, c.day, c.hour, c.minute, c.second);
    std::string name = "Vuko-Rurozi-Ag-";
    name += stamp;
    name += '.';
    name += reportKindName(kind);
    return name;
}

Result<std::string> exportReport(App& app, ReportKind kind,
                                 const std::function<ZonedTime()>& clock) {
    const Snapshot latest = copyLatest(app);
    // A zero time means no audit has run. Testing it before the folder is made lets a refused
    // export leave nothing on disk.
    if (latest.At.isZero()) return Error{"önce Tam Rurozi Denetimi çalıştırın"};

    const std::string folder = reportsFolder(app);
    if (Status made = createFolders(folder, kOwnerOnlyFolder); !made) return made.error();

    // One reading serves both the file name and the HTML footer, so the two cannot disagree.
    const ZonedTime now = clock();
    const std::string path = joinPath(folder, reportFileName(now, kind));

    Status written;
    switch (kind) {
        case ReportKind::csv:
            written = writeFile(path, renderCSVReport(latest), kCsvMode);
            break;
        case ReportKind::html:
            written = writeFile(path, renderHTMLReport(latest, now), kOwnerOnlyFile);
            break;
        case ReportKind::json: {
            // An audit that cannot be encoded must not leave an empty file
            // behind that is reported as saved.
            Result<std::string> bytes = json::encodeJson(latest, true);
            if (!bytes) return bytes.error();
            written = writeFile(path, *bytes, kOwnerOnlyFile);
            break;
        }
    }
    if (!written) return written.error();
    return path;
}

Result<std::string> exportNative(App& app, ReportKind kind) {
    return exportReport(app, kind, nowLocal);
}

}  // namespace vuko
