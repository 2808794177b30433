#include "tools/powershell_standin/command_text.hpp"

#include <gtest/gtest.h>

#include "tests/tools/product_commands.hpp"

namespace vuko::standin {
namespace {

using Args = std::vector<std::string>;

TEST(CommandOf, TakesTheTextAfterCommand) {
    // Option names match in any letter case, and the arguments after -Command are joined with
    // single blanks: "a", "b", "c" give "a b c". An empty argument after -Command is accepted as
    // empty text, whereas a -Command with nothing after it is refused in the next test.
    struct Case {
        Args args;
        const char* want;
    } cases[] = {
        {{"-NoProfile", "-NonInteractive", "-Command", "Get-Date"}, "Get-Date"},
        {{"-NoProfile", "-NonInteractive", "-WindowStyle", "Hidden", "-Command", "x; y"}, "x; y"},
        {{"-noprofile", "-COMMAND", "a", "b", "c"}, "a b c"},
        {{"-Command", ""}, ""},
    };
    for (const Case& c : cases) {
        auto got = commandOf(c.args);
        ASSERT_TRUE(got.ok()) << c.want;
        EXPECT_EQ(*got, c.want);
    }
}

TEST(CommandOf, RefusesWhatPowerShellWouldNotRun) {
    const Args cases[] = {
        {},
        {"-NoProfile", "-NonInteractive"},
        {"-NoProfile", "-Command"},
        {"-WindowStyle"},
        {"-File", "x.ps1"},
        {"Get-Date"},
    };
    for (const Args& a : cases) EXPECT_FALSE(commandOf(a).ok()) << a.size();
}

TEST(CommandKind, RecognisesTheFourCommandsByContent) {
    EXPECT_EQ(commandKind("$a = Get-NetAdapter; Get-NetAdapterStatistics -Name $n"), CommandKind::AdapterReport);
    EXPECT_EQ(commandKind("\n$os = Get-CimInstance Win32_OperatingSystem\n"), CommandKind::Audit);
    EXPECT_EQ(commandKind(vuko::testing::shortcutCommand("a.lnk", "b.exe", "c")), CommandKind::Shortcut);
    EXPECT_EQ(commandKind(vuko::testing::cleanUpCommand("a.exe", "c", 88)), CommandKind::CleanUp);
    // One piece of a clean-up is not enough to be classed as one.
    EXPECT_EQ(commandKind("Wait-Process -Id 88"), CommandKind::Unknown);
    EXPECT_EQ(commandKind("Get-Process"), CommandKind::Unknown);
}

TEST(QuotedLiterals, DoubledQuotesAndTypographicQuotes) {
    // The escaped bytes are the curly quotes U+2018 and U+2019, which PowerShell also takes as
    // string delimiters. A doubled closing one stands for itself, so the second literal reads x,
    // U+2019, y. The bare '' must still give a third literal, with empty text.
    auto got = quotedLiterals("a 'it''s' b \xE2\x80\x98x\xE2\x80\x99\xE2\x80\x99y\xE2\x80\x99 '' c");
    ASSERT_TRUE(got.ok());
    ASSERT_EQ(got->size(), 3u);
    EXPECT_EQ((*got)[0].before, "a ");
    EXPECT_EQ((*got)[0].text, "it's");
    EXPECT_EQ((*got)[1].before, " b ");
    EXPECT_EQ((*got)[1].text, "x\xE2\x80\x99y");
    EXPECT_EQ((*got)[2].text, "");
    EXPECT_FALSE(quotedLiterals("x 'open").ok());
    // The two quotes at the end are one escaped quote, so the literal is still open when the text
    // ends.
    EXPECT_FALSE(quotedLiterals("x 'ends with doubled''").ok());
}

TEST(ParseShortcutCommand, ReadsTheFourPathsOfTheInstallersCommand) {
    // The folder name holds a quote followed by what looks like an assignment. If the doubled
    // quote ended the literal, the target would be read out of the link's path.
    const std::string link = "C:\\ProgramData\\O'Brien; $l.TargetPath='evil'\\Vuko Ruzedivoru Ağ ve Rurozi Zirazu.lnk";
    const std::string target = "C:\\Program Files\\Vuko Ruzedivoru\\Ag ve Rurozi Zirazu\\Vuko.exe";
    const std::string folder = "C:\\Program Files\\Vuko Ruzedivoru\\Ag ve Rurozi Zirazu";
    auto got = parseShortcutCommand(vuko::testing::shortcutCommand(link, target, folder));
    ASSERT_TRUE(got.ok()) << got.error().text;
    EXPECT_EQ(got->linkPath, link);
    EXPECT_EQ(got->targetPath, target);
    EXPECT_EQ(got->workingDirectory, folder);
    EXPECT_EQ(got->iconPath, target);
    EXPECT_EQ(got->iconIndex, 0);
}

TEST(ParseShortcutCommand, IconIndexAndMissingParts) {
    auto got = parseShortcutCommand("$l=$w.CreateShortcut('a.lnk'); $l.TargetPath='t.exe'; "
                                    "$l.WorkingDirectory='w'; $l.IconLocation='i,a.dll,3'");
    ASSERT_TRUE(got.ok());
    // The index is what follows the last comma, so the comma inside the file name stays in the
    // path.
    EXPECT_EQ(got->iconPath, "i,a.dll");
    EXPECT_EQ(got->iconIndex, 3);
    EXPECT_FALSE(parseShortcutCommand("$l=$w.CreateShortcut('a.lnk'); $l.TargetPath='t.exe'").ok());
    // With three quotes left, the first literal runs up to the quote before t.exe, and the last
    // quote opens one that never closes.
    EXPECT_FALSE(parseShortcutCommand("$l=$w.CreateShortcut('a.lnk); $l.TargetPath='t.exe'").ok());
}

TEST(ParseCleanUpCommand, TheProcessToWaitForThenFileThenFolder) {
    auto got = parseCleanUpCommand(vuko::testing::cleanUpCommand("C:\\P F\\it's\\v.exe", "C:\\P F\\it's", 4321));
    ASSERT_TRUE(got.ok()) << got.error().text;
    EXPECT_EQ(got->waitFor, 4321u);
    EXPECT_EQ(got->file, "C:\\P F\\it's\\v.exe");
    EXPECT_EQ(got->folder, "C:\\P F\\it's");
    // A single Remove-Item gives a file but no folder.
    EXPECT_FALSE(parseCleanUpCommand("Wait-Process -Id 1; Remove-Item -LiteralPath 'x'").ok());
    EXPECT_FALSE(parseCleanUpCommand("Wait-Process -Id 1; Remove-Item -LiteralPath 'x'; Test-Path -LiteralPath 'y'; "
                                     "Remove-Item -LiteralPath 'z'")
                     .ok());
    EXPECT_FALSE(parseCleanUpCommand("Wait-Process -Id x; Remove-Item -LiteralPath 'x'; Remove-Item -LiteralPath 'z'").ok());
}

TEST(ArgumentLogLine, OneJsonArrayPerLine) {
    // The line feed inside an argument is escaped, so a log can be split at line feeds into one
    // entry per run. Text outside ASCII stays as UTF-8.
    EXPECT_EQ(argumentLogLine({"-Command", "a \"b\"\n<c>", "ş"}),
              "[\"-Command\",\"a \\\"b\\\"\\n\\u003cc\\u003e\",\"ş\"]\n");
    EXPECT_EQ(argumentLogLine({}), "[]\n");
}

}  // namespace
}  // namespace vuko::standin
