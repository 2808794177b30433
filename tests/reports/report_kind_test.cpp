/*
 * Checks that report kinds and their names convert both ways, and that parseReportKind refuses
 * other text with one fixed error message.
 */
#include "reports/report_kind.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace vuko {
namespace {

TEST(ReportKind, EachNameReadsBackAsItsKind) {
    const struct {
        ReportKind kind;
        const char* name;
    } table[] = {{ReportKind::html, "html"}, {ReportKind::csv, "csv"}, {ReportKind::json, "json"}};
    for (const auto& row : table) {
        EXPECT_EQ(reportKindName(row.kind), row.name);
        Result<ReportKind> parsed = parseReportKind(row.name);
        ASSERT_TRUE(parsed.ok()) << row.name;
        EXPECT_EQ(*parsed, row.kind) << row.name;
    }
}

// The name is matched exactly: another case, spaces or a path around it
// are not a kind.
TEST(ReportKind, AnyOtherTextIsRefused) {
    // The last entry is four bytes long, "csv" and a zero byte. The explicit length keeps that
    // byte, so a comparison that stopped at the zero would wrongly accept it.
    for (const std::string& text : std::initializer_list<std::string>{
             "", "CSV", "Html", "JSON", "pdf", "htm", " csv", "csv ", "../csv", "csv.", std::string("csv\0", 4)}) {
        Result<ReportKind> parsed = parseReportKind(text);
        ASSERT_FALSE(parsed.ok()) << text;
        EXPECT_EQ(parsed.error().text, "geçersiz rapor türü") << text;
    }
}

}  // namespace
}  // namespace vuko
