/*
 * Exports a prepared audit into a temporary folder and checks the file's name, bytes and
 * permissions, and what is left behind after a failure. Most tests first put an audit into the App
 * with haveAudit, then call exportReport with a fixed clock, so the file name is known beforehand.
 * The returned path is used to read the file back. Only the last test goes through exportNative
 * and the real time, so it allows for a change of date.
 */
#include "reports/export.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <vector>

#include "core/files.hpp"
#include "core/records_json.hpp"
#include "fixtures.hpp"
#include "reports/csv_report.hpp"
#include "reports/html_report.hpp"
#include "temp_folder.hpp"

namespace vuko {
namespace {

namespace fs = std::filesystem;

ZonedTime exportClock() { return testing::exportDay(); }  // 06.03.2025 09:00:00

// Names only, without their folder, in whatever order the directory gives them; the tests compare
// a count or at most one name.
std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(pathText(e.path().filename()));
    return names;
}

// Each test gets a fresh App and folder. temp must stay declared before app, because members are
// initialised in that order and app's path is built from temp.
class Export : public ::testing::Test {
protected:
    // The data folder itself is created later, by the export, as on a
    // first run where only the reports were asked for.
    testing::TempFolder temp;
    App app{joinPath(temp.text(), "data")};
    std::string reports() const { return reportsFolder(app); }

    void haveAudit() {
        // The audit is shared state of the App, so it is replaced under the App's mutex.
        std::unique_lock lock(app.mu);
        app.latest = testing::reportAudit();
    }
};

TEST_F(Export, FileNameFromLocalTime) {
    EXPECT_EQ(reportFileName(testing::exportDay(), ReportKind::csv), "Vuko-Rurozi-Ag-20250306-090000.csv");
    // The stamp uses the time at the given offset: 23:05:07 at -07:00 is already 06:05:07 on the
    // 10th in UTC, yet the name says 20241109-230507. The fraction is dropped, not rounded up to
    // 08.
    const ZonedTime t = ZonedTime::fromCivil(CivilTime{2024, 11, 9, 23, 5, 7, 999999999}, -7 * 3600);
    EXPECT_EQ(reportFileName(t, ReportKind::html), "Vuko-Rurozi-Ag-20241109-230507.html");
}

TEST_F(Export, BeforeAnyAuditCreatesNothing) {
    for (ReportKind kind : {ReportKind::html, ReportKind::csv, ReportKind::json}) {
        Result<std::string> r = exportReport(app, kind, exportClock);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().text, "önce Tam Rurozi Denetimi çalıştırın");
    }
    // The refusal comes before any folder is made, so the data folder must still be absent.
    EXPECT_FALSE(pathExists(app.base));
    EXPECT_TRUE(folderEntries(temp.path()).empty());
}

TEST_F(Export, EachKindIsWrittenAndReadsBack) {
    haveAudit();
    const Snapshot audit = testing::reportAudit();
    struct Case {
        ReportKind kind;
        const char* extension;
        std::string bytes;
    };
    // The expected bytes come from calling the renderers directly with the same audit and time, so
    // this checks that the export writes their output unaltered, not that the output is right.
    const std::vector<Case> cases = {
        {ReportKind::html, "html", renderHTMLReport(audit, testing::exportDay())},
        {ReportKind::csv, "csv", renderCSVReport(audit)},
        {ReportKind::json, "json", *json::encodeJson(audit, true)},
    };
    for (const Case& c : cases) {
        Result<std::string> r = exportReport(app, c.kind, exportClock);
        ASSERT_TRUE(r.ok()) << c.extension << ": " << r.error().text;
        EXPECT_EQ(*r, joinPath(reports(), std::string("Vuko-Rurozi-Ag-20250306-090000.") + c.extension));
        Result<std::string> back = readFile(*r);
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(*back, c.bytes) << c.extension;
    }
    // The three names share one time stamp and differ only in extension, so none replaces another.
    EXPECT_EQ(folderEntries(fsPath(reports())).size(), 3u);
}

TEST_F(Export, JsonReportDecodesToTheSameAudit) {
    haveAudit();
    Result<std::string> path = exportReport(app, ReportKind::json, exportClock);
    ASSERT_TRUE(path.ok());
    Snapshot back;
    ASSERT_TRUE(json::decodeJson(*readFile(*path), back).ok());
    // sameInstant alone would not show a lost time zone, so the offset is checked separately.
    EXPECT_TRUE(back.At.sameInstant(app.latest.At));
    EXPECT_EQ(back.At.offsetSeconds, 3 * 3600);
    EXPECT_EQ(back.Computer, app.latest.Computer);
    ASSERT_TRUE(back.Disks.has_value());
    // Compared exactly: the number must survive being written as text and parsed again.
    EXPECT_EQ(back.Disks->at(0).SizeGB, 237.46);
    EXPECT_FALSE(back.Processes.has_value());  // null stays null
    EXPECT_FALSE(readFile(*path)->ends_with("\n"));
}

TEST_F(Export, SameSecondReplacesTheEarlierFile) {
    haveAudit();
    ASSERT_TRUE(exportReport(app, ReportKind::csv, exportClock).ok());
    {
        std::unique_lock lock(app.mu);
        app.latest.Computer = "YENI";
    }
    Result<std::string> second = exportReport(app, ReportKind::csv, exportClock);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(folderEntries(fsPath(reports())).size(), 1u);
    EXPECT_NE(readFile(*second)->find("Ruzedivoru,YENI\n"), std::string::npos);
}

TEST_F(Export, FolderThatCannotBeCreatedIsReported) {
    haveAudit();
    // A file where the data folder should be.
    ASSERT_TRUE(writeFile(app.base, "x", kOwnerOnlyFile).ok());
    Result<std::string> r = exportReport(app, ReportKind::html, exportClock);
    ASSERT_FALSE(r.ok());
    EXPECT_FALSE(r.error().text.empty());
    // The blocking file is still the only entry, so the failed export left nothing beside it.
    EXPECT_EQ(folderEntries(temp.path()), std::vector<std::string>{"data"});
}

TEST_F(Export, FileThatCannotBeCreatedIsReported) {
    haveAudit();
    const std::string blocked = joinPath(reports(), "Vuko-Rurozi-Ag-20250306-090000.csv");
    ASSERT_TRUE(createFolders(blocked, kOwnerOnlyFolder).ok());  // a folder in the file's place
    Result<std::string> r = exportReport(app, ReportKind::csv, exportClock);
    ASSERT_FALSE(r.ok());
    EXPECT_FALSE(r.error().text.empty());
    EXPECT_TRUE(fs::is_directory(fsPath(blocked)));
}

// Two readings could fall on either side of midnight and give a name and a footer with different
// dates.
TEST_F(Export, ClockIsReadOnceForNameAndFooter) {
    haveAudit();
    int calls = 0;
    Result<std::string> r = exportReport(app, ReportKind::html, [&] {
        ++calls;
        return ZonedTime::fromCivil(CivilTime{2026, 1, 2, 3, 4, 5, 0}, 0);
    });
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(r->ends_with("Vuko-Rurozi-Ag-20260102-030405.html"));
    EXPECT_TRUE(readFile(*r)->ends_with("— 02.01.2026</small></html>"));
}

#ifndef _WIN32
TEST_F(Export, PermissionsOfFolderAndFiles) {
    haveAudit();
    const auto mode = [](const std::string& p) {
        return fs::status(fsPath(p)).permissions() & fs::perms::mask;
    };
    // The exports come first because they create the folder whose mode is checked.
    const std::string html = *exportReport(app, ReportKind::html, exportClock);
    const std::string csv = *exportReport(app, ReportKind::csv, exportClock);
    const std::string json = *exportReport(app, ReportKind::json, exportClock);
    EXPECT_EQ(mode(reports()), fs::perms(0700));
    EXPECT_EQ(mode(html), fs::perms(0600));
    EXPECT_EQ(mode(json), fs::perms(0600));
    EXPECT_EQ(mode(csv), fs::perms(0666));
}
#endif

TEST_F(Export, ProductionClockNamesTheFileWithTodaysDate) {
    haveAudit();
    const ZonedTime before = nowLocal();
    Result<std::string> r = exportNative(app, ReportKind::csv);
    // The clock is read before and after the export, so the file's date must match one of the two
    // even if midnight passes in between. 23 characters are the 15 of "Vuko-Rurozi-Ag-" plus the 8
    // digits of the date.
    ASSERT_TRUE(r.ok()) << r.error().text;
    // The stamp's date is today's (or tomorrow's, right at midnight).
    const std::string today = reportFileName(before, ReportKind::csv).substr(0, 23);
    const std::string name = pathText(fsPath(*r).filename());
    const ZonedTime after = nowLocal();
    const std::string tomorrow = reportFileName(after, ReportKind::csv).substr(0, 23);
    EXPECT_TRUE(name.starts_with(today) || name.starts_with(tomorrow)) << name;
}

}  // namespace
}  // namespace vuko
