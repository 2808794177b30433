/*
 * Checks, character for character, the paths, PowerShell commands, registry values and reg
 * argument lists that the install plan builds. The two root folders go into installPaths, and the
 * resulting InstallPaths feeds the shortcut, cleanup and uninstall builders, so a changed path
 * shows up in several tests. The tests only compare returned text and lists; they run none of the
 * commands.
 */
#include <gtest/gtest.h>

#include "install/install_plan.hpp"

namespace vuko::install {
namespace {

TEST(InstallPlan, PathsUnderProgramFilesAndProgramData) {
    const InstallPaths p = installPaths("C:\\Program Files", "C:\\ProgramData");
    EXPECT_EQ(p.folder, "C:\\Program Files\\Vuko Ruzedivoru\\Ag ve Rurozi Zirazu");
    EXPECT_EQ(p.programFile,
              "C:\\Program Files\\Vuko Ruzedivoru\\Ag ve Rurozi Zirazu\\Vuko_Virivizude_Ag_ve_Rurozi_Zirazu.exe");
    EXPECT_EQ(p.startMenuFolder,
              "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Vuko Ruzedivoru");
    // The shortcut's file name keeps the non-ASCII ğ, while the folder and program names spell the
    // same word with a plain g.
    EXPECT_EQ(p.shortcut, p.startMenuFolder + "\\Vuko Ruzedivoru Ağ ve Rurozi Zirazu.lnk");
    EXPECT_EQ(p.oldShortcut, p.startMenuFolder + "\\Rurozi ve Ag Analizi.lnk");
    // An empty first root falls back to C:\Program Files; the second root on D: has no effect on
    // the program folder.
    EXPECT_EQ(installPaths("", "D:\\PD").folder,
              "C:\\Program Files\\Vuko Ruzedivoru\\Ag ve Rurozi Zirazu");
}

// Inside a single-quoted PowerShell string, two quotes stand for one literal quote. Left single,
// the quote after Data would end the string, and the Remove-Item behind it would run as a command.
TEST(InstallPlan, SingleQuotesInPathsAreDoubledForPowerShell) {
    const InstallPaths p = installPaths("C:\\Bob's Files", "C:\\Data'; Remove-Item C:\\ -Recurse; '");
    const std::string cmd = shortcutCommand(p);
    EXPECT_EQ(cmd,
              "$ErrorActionPreference='Stop'; $w=New-Object -ComObject WScript.Shell; "
              "$l=$w.CreateShortcut('C:\\Data''; Remove-Item C:\\ -Recurse; ''\\Microsoft\\Windows\\"
              "Start Menu\\Programs\\Vuko Ruzedivoru\\Vuko Ruzedivoru Ağ ve Rurozi Zirazu.lnk'); "
              "$l.TargetPath='C:\\Bob''s Files\\Vuko Ruzedivoru\\Ag ve Rurozi Zirazu\\"
              "Vuko_Virivizude_Ag_ve_Rurozi_Zirazu.exe'; "
              "$l.WorkingDirectory='C:\\Bob''s Files\\Vuko Ruzedivoru\\Ag ve Rurozi Zirazu'; "
              "$l.IconLocation='C:\\Bob''s Files\\Vuko Ruzedivoru\\Ag ve Rurozi Zirazu\\"
              "Vuko_Virivizude_Ag_ve_Rurozi_Zirazu.exe,0'; $l.Save()");
    // Windows won't delete a running program's file, so the command first waits for process 4321,
    // at most 86400 seconds (24 hours). It then tries up to 20 times, 500 ms apart, about 10
    // seconds in all. The folder goes last and without -Recurse.
    EXPECT_EQ(cleanupCommand(p, 4321),
              "Wait-Process -Id 4321 -Timeout 86400 -ErrorAction SilentlyContinue; foreach ($try in 1..20) { "
              "Remove-Item -LiteralPath 'C:\\Bob''s Files\\Vuko Ruzedivoru\\Ag ve Rurozi Zirazu\\"
              "Vuko_Virivizude_Ag_ve_Rurozi_Zirazu.exe' -Force -ErrorAction SilentlyContinue; if (-not (Test-Path "
              "-LiteralPath 'C:\\Bob''s Files\\Vuko Ruzedivoru\\Ag ve Rurozi Zirazu\\"
              "Vuko_Virivizude_Ag_ve_Rurozi_Zirazu.exe')) { break }; Start-Sleep -Milliseconds 500 }; "
              "Remove-Item -LiteralPath 'C:\\Bob''s Files\\Vuko Ruzedivoru\\Ag ve Rurozi Zirazu' -Force "
              "-ErrorAction SilentlyContinue");
}

// PowerShell also accepts U+2018 to U+201B as single quotes, so each is doubled as itself. U+201C
// is a double quote and stays single.
TEST(InstallPlan, TypographicSingleQuotesAreDoubledToo) {
    EXPECT_EQ(powerShellQuoted("a'b\u2018c\u2019d\u201Ae\u201Bf\u201Cg"),
              "a''b\u2018\u2018c\u2019\u2019d\u201A\u201Ae\u201B\u201Bf\u201Cg");
    // A byte that is not valid UTF-8 passes through unchanged, and the quote after it is still
    // doubled.
    EXPECT_EQ(powerShellQuoted("\xFF'"), "\xFF''");
}

TEST(InstallPlan, UninstallEntryAndAutostartValue) {
    const InstallPaths p = installPaths("C:\\PF", "C:\\PD");
    const auto values = uninstallValues(p);
    // ASSERT stops here on a wrong count, so the loop below can't index past the end.
    ASSERT_EQ(values.size(), 6u);
    const std::pair<std::string, std::string> expected[] = {
        {"DisplayName", "Vuko Ruzedivoru Ağ ve Rurozi Zirazu"},
        {"DisplayVersion", "3.3.0"},
        {"Publisher", "Vuko Ruzedivoru"},
        {"DisplayIcon", p.programFile + ",0"},
        {"InstallLocation", p.folder},
        {"UninstallString", "\"" + p.programFile + "\" --uninstall"},
    };
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(values[i], expected[i]) << i;
    // The quotes keep a path with a space, such as C:\a b\x.exe, together as one argument.
    EXPECT_EQ(autostartData("C:\\a b\\x.exe"), "\"C:\\a b\\x.exe\" --background --portable");
}

TEST(InstallPlan, RegArgumentLists) {
    using V = std::vector<std::string>;
    EXPECT_EQ(regAddString(kRunKey, kRunValue, "d"),
              (V{"ADD", "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "/v",
                 "VukoVirivizudeAgRuroziZirazu", "/t", "REG_SZ", "/d", "d", "/f"}));
    EXPECT_EQ(regDeleteValue(kRunKey, kOldRunValue),
              (V{"DELETE", "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "/v",
                 "VukoVirivizudeDorvanet", "/f"}));
    // Without /v, reg deletes the whole key rather than one value; /f skips its confirmation
    // prompt.
    EXPECT_EQ(regDeleteKey(kUninstallKey),
              (V{"DELETE",
                 "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VukoVirivizudeAgRuroziZirazu",
                 "/f"}));
}

}  // namespace
}  // namespace vuko::install
