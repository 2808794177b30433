/*
 * Compares whole HTML and CSV reports byte for byte with stored files, then pins the small helpers
 * behind them one rule at a time: HTML escaping, rounding to one decimal and CSV quoting. The
 * audits come from fixtures.hpp, so the fixtures and the stored files must change together. A
 * failure in a helper test usually explains a failure in a whole-report test.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/files.hpp"
#include "fixtures.hpp"
#include "reports/csv_report.hpp"
#include "reports/html_report.hpp"

namespace vuko {
namespace {

// The folder is a macro that the build has to define. The check is EXPECT and not ASSERT because
// ASSERT can only be used in functions returning void. An unreadable file is reported here and
// gives an empty string, so the caller's comparison fails as well.
std::string expected(const char* name) {
    Result<std::string> bytes = readFile(joinPath(VUKO_REPORT_EXPECTED_DIR, name));
    EXPECT_TRUE(bytes.ok()) << name;
    return bytes.ok() ? *bytes : std::string();
}

TEST(HtmlReport, FixtureAuditByteForByte) {
    EXPECT_EQ(renderHTMLReport(testing::reportAudit(), testing::exportDay()), expected("full.html"));
}

TEST(HtmlReport, AuditWithoutListsKeepsHeadingsAndHeaderRows) {
    Snapshot s;
    s.At = testing::auditTime();
    EXPECT_EQ(renderHTMLReport(s, testing::exportDay()), expected("bare.html"));
    // Lists that exist but are empty look the same as lists never filled.
    s.Disks = std::vector<Disk>{};
    // An optional holding an empty vector differs from an unset optional, but both must give the
    // same page.
    s.Software = std::vector<Software>{};
    s.Adapters = std::vector<Adapter>{};
    s.Notes = std::vector<std::string>{};
    EXPECT_EQ(renderHTMLReport(s, testing::exportDay()), expected("bare.html"));
}

TEST(HtmlReport, FooterIsTheExportDateInItsOwnOffset) {
    Snapshot s;
    s.At = testing::auditTime();
    // 31.12.2025 22:30 UTC is already 01.01.2026 at UTC+03:00.
    ZonedTime at = ZonedTime::fromCivil(CivilTime{2025, 12, 31, 22, 30, 0, 0}, 0);
    at.offsetSeconds = 3 * 3600;
    const std::string html = renderHTMLReport(s, at);
    EXPECT_TRUE(html.ends_with("<small>Vuko Ruzedivoru — 01.01.2026</small></html>")) << html;
    // The audit row keeps the audit's own date while the footer takes the export's.
    EXPECT_NE(html.find("<tr><td>Tarih</td><td>05.03.2025 14:07:09</td></tr>"), std::string::npos);
}

TEST(HtmlReport, NoLineBreaksOutsideAuditTexts) {
    Snapshot s;
    s.At = testing::auditTime();
    // No audit text is filled here, so a line break found in the page could come only from the
    // fixed markup.
    const std::string html = renderHTMLReport(s, testing::exportDay());
    EXPECT_EQ(html.find('\n'), std::string::npos);
    EXPECT_EQ(html.find('\r'), std::string::npos);
}

TEST(HtmlEscape, OnlyTheFiveCharactersChange) {
    std::string out;
    // Both quote characters become numeric references, &#39; and &#34;. Tab, slash, equals sign,
    // backtick and letters outside ASCII pass through.
    appendHtmlEscaped(out, "a&b'c<d>e\"f ğ\t/=`");
    EXPECT_EQ(out, "a&amp;b&#39;c&lt;d&gt;e&#34;f ğ\t/=`");
}

struct NumberCase {
    double value;
    const char* text;
};

class OneDecimal : public ::testing::TestWithParam<NumberCase> {};

TEST_P(OneDecimal, IsCorrectlyRounded) { EXPECT_EQ(formatOneDecimal(GetParam().value), GetParam().text); }

// Rounding works on the stored binary value, not on the decimal text in the source. An exact half
// goes to the even digit, also below zero, so -1.25 gives -1.2. Large values are written out in
// full without an exponent, and 12345678.96 carries into the whole part.
INSTANTIATE_TEST_SUITE_P(
    Sizes, OneDecimal,
    ::testing::Values(NumberCase{237.46, "237.5"}, NumberCase{0, "0.0"}, NumberCase{1024, "1024.0"},
                      NumberCase{0.25, "0.2"},   // exact half, to even
                      NumberCase{0.75, "0.8"},   // exact half, to even
                      NumberCase{0.35, "0.3"},   // stored just below the half
                      NumberCase{0.05, "0.1"},   // stored just above the half
                      NumberCase{-1.25, "-1.2"}, NumberCase{-3.5, "-3.5"},
                      NumberCase{1e21, "1000000000000000000000.0"},
                      NumberCase{12345678.96, "12345679.0"}));

TEST(CsvReport, FixtureAuditByteForByte) {
    const std::string csv = renderCSVReport(testing::reportAudit());
    EXPECT_EQ(csv, expected("full.csv"));
    // The three bytes are the UTF-8 byte order mark, which has to come before the first header.
    EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBFTarih,"));
    EXPECT_EQ(csv.find('\r'), std::string::npos);
}

TEST(CsvReport, AuditWithOnlyATimeAndWithoutAudit) {
    Snapshot s;
    // A zero time yields no rows at all, so only the byte order mark is left.
    EXPECT_EQ(renderCSVReport(s), "\xEF\xBB\xBF");
    s.At = testing::auditTime();
    EXPECT_EQ(renderCSVReport(s), expected("bare.csv"));
}

struct FieldCase {
    const char* field;
    const char* written;
};

class CsvField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CsvField, QuotesOnlyWhenNeeded) {
    std::string out;
    appendCsvField(out, GetParam().field);
    EXPECT_EQ(out, GetParam().written);
}

// Quotes are needed for a comma, a quote, a line break, a leading white space character (also a
// Unicode one) and the exact text backslash-dot. Inner quotes are doubled, so say "hi" ends up
// with three quotes in a row at its end. Bytes that are not valid UTF-8 are copied unchanged.
INSTANTIATE_TEST_SUITE_P(
    Rules, CsvField,
    ::testing::Values(FieldCase{"", ""}, FieldCase{"plain text", "plain text"},
                      FieldCase{"a,b", "\"a,b\""}, FieldCase{"say \"hi\"", "\"say \"\"hi\"\"\""},
                      FieldCase{"a\rb", "\"a\rb\""}, FieldCase{"a\r\nb", "\"a\r\nb\""},
                      FieldCase{" lead", "\" lead\""}, FieldCase{"\tlead", "\"\tlead\""},
                      FieldCase{"\u3000lead", "\"\u3000lead\""},
                      FieldCase{"trail ", "trail "},           // only a leading blank counts
                      FieldCase{"\\.", "\"\\.\""}, FieldCase{"\\..", "\\.."}, FieldCase{".\\", ".\\"},
                      FieldCase{"'; =1+1", "'; =1+1"}, FieldCase{"\xff x", "\xff x"}));

}  // namespace
}  // namespace vuko
