/*
 * Checks the short reason shown to the user for an Error. The kind of the error chooses the cause,
 * and the first line with text in the captured output is added after a colon, or nothing if there
 * is none. The errors come from runFailure and decodeAuditReport where possible, so these tests
 * also notice when those stop filling in the kind or the output.
 */
#include "collect/failure_reason.hpp"

#include <gtest/gtest.h>

#include "collect/audit.hpp"
#include "collect/command_line.hpp"

namespace vuko {
namespace {

// At 97 characters this is longer than the 80 that are kept, so the expected reason ends in an
// ellipsis.
const std::string kBlocked =
    "This program is blocked by group policy. For more information, contact your system administrator.";

TEST(FailureReason, EachKindHasItsCauseAndTheFirstLinePrinted) {
    struct Case {
        Error error;
        std::string reason;
    };
    const Case cases[] = {
        {runFailure("powershell.exe", notFoundText("powershell.exe"), "", ErrorKind::NotFound),
         "PowerShell bulunamadı"},
        {Error{"powershell.exe: fork/exec C:\\W\\powershell.exe: Erişim engellendi.: ", ErrorKind::NotStarted,
               "Erişim engellendi."},
         "PowerShell başlatılamadı: Erişim engellendi."},
        // Blank lines and white space before the first printed line go.
        {runFailure("powershell.exe", exitStatusText(1), "\r\n  \r\n  " + kBlocked + "\r\nAt line:1\r\n",
                    ErrorKind::ExitCode),
         "PowerShell betik çalıştırmayı engelledi: " + kBlocked.substr(0, 80) + "…"},
        {runFailure("powershell.exe", exitStatusText(1), "Get-CimInstance başladı", ErrorKind::TimeLimit),
         "süre sınırı aşıldı: Get-CimInstance başladı"},
        {runFailure("powershell.exe", exitStatusText(1), "", ErrorKind::TimeLimit), "süre sınırı aşıldı"},
        {decodeAuditReport("WARNING: a profile\n{\"computer\":").error(),
         "çıktı okunamadı: WARNING: a profile"},
        {decodeAuditReport("").error(), "çıktı okunamadı"},
        {decodeAuditReport("{}").error(), "çıktı okunamadı: {}"},
        // No kind: the error's own first line.
        {Error{"Ağ sayaçları okunamadı: GetIfTable2: Erişim engellendi.\nikinci satır"},
         "Ağ sayaçları okunamadı: GetIfTable2: Erişim engellendi."},
    };
    for (const Case& c : cases) EXPECT_EQ(failureReason(c.error), c.reason) << c.error.text;
}

TEST(FailureReason, FirstLineIsCutInWholeCharacters) {
    // This is 81 characters, so one goes and an ellipsis is added. The 80 that stay take 81 bytes,
    // because ğ has two: the limit counts characters, unlike the 350-byte cut in runFailure.
    const std::string turkish = std::string(79, 'a') + "ğş";
    EXPECT_EQ(firstLineCut(turkish, 80), std::string(79, 'a') + "ğ…");
    EXPECT_EQ(firstLineCut(std::string(79, 'a') + "ğ", 80), std::string(79, 'a') + "ğ");
    EXPECT_EQ(firstLineCut("\n\n \t\n", 80), "");
    EXPECT_EQ(firstLineCut("son satır", 80), "son satır");
}

}  // namespace
}  // namespace vuko
