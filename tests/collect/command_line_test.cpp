/*
 * Checks three things: how arguments are quoted and joined into a Windows command line, how a
 * failed run becomes an Error, and how a bare program name is found in the folders of a search
 * path. Quoting is tested against fixed strings and also by a round trip, in which
 * splitWindowsArguments takes the joined line apart and must return the arguments that went in.
 * The search tests pass in their own file check, so no disk is read and the Windows paths need not
 * exist.
 */
#include "collect/command_line.hpp"

#include <gtest/gtest.h>

#include <set>

namespace vuko {
namespace {

// The reverse of the quoting: the rules CommandLineToArgvW applies to
// every argument after the first.
std::vector<std::string> splitWindowsArguments(std::string_view line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string arg;
        bool quoted = false;
        while (i < line.size()) {
            const char c = line[i];
            if (!quoted && (c == ' ' || c == '\t')) break;
            if (c == '\\') {
                // A run of backslashes has no meaning until the character after it is known, so
                // the whole run is counted first. Before anything but a quote the backslashes are
                // literal.
                size_t n = 0;
                while (i < line.size() && line[i] == '\\') ++n, ++i;
                if (i < line.size() && line[i] == '"') {
                    arg.append(n / 2, '\\');
                    // Each pair before a quote stands for one backslash, and an odd one left over
                    // makes the quote literal. Three backslashes and a quote give one backslash
                    // and a quote. With an even count the quote is not consumed here; the next
                    // turn of the loop sees it and switches quoting.
                    if (n % 2) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(n, '\\');
                }
                continue;
            }
            if (c == '"') {
                // Inside quotes, two quotes in a row give one literal quote and the quoted part
                // goes on.
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            arg += c;
            ++i;
        }
        // An empty argument is kept: a bare pair of quotes switches quoting on and off, adds no
        // character and still ends up here.
        out.push_back(arg);
    }
    return out;
}

TEST(CommandLine, QuotesOnlyWhenNeeded) {
    const struct {
        std::string in, want;
    } cases[] = {
        {"-NoProfile", "-NoProfile"},
        {"", "\"\""},
        {"a b", "\"a b\""},
        {"tab\there", "\"tab\there\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\dir\\", "C:\\dir\\"},           // no blank: backslashes stay
        {"C:\\my dir\\", "\"C:\\my dir\\\\\""},  // trailing backslashes doubled
        {"a\\\"b", "\"a\\\\\\\"b\""},           // backslash before a quote
        {"ağ bölümü", "\"ağ bölümü\""},
    };
    for (const auto& c : cases) EXPECT_EQ(quoteWindowsArgument(c.in), c.want) << c.in;
}

TEST(CommandLine, EveryArgumentArrivesWhole) {
    const std::vector<std::string> args = {
        "-Command", "", "two words", "\"quoted\"", "back\\slash", "end\\", "end with blank\\",
        "\\\\server\\share\\", "x\\\\\"y", "\n$a = 1\n$b = \"two\"\n", "\"", "\\", "\\\"",
    };
    // The list mixes the hard cases: an empty argument, blanks, line breaks, lone quotes, and
    // backslashes at the end or before a quote. A single wrong backslash would shift or merge
    // arguments and show up in the comparison.
    const std::string line = windowsCommandLine("powershell.exe", args);
    std::vector<std::string> got = splitWindowsArguments(line);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), "powershell.exe");
    got.erase(got.begin());
    EXPECT_EQ(got, args);
}

TEST(CommandLine, FailureTextCutsOutputAt350Bytes) {
    const std::string out400(400, 'x');
    const Error e = runFailure("helper.exe", exitStatusText(1), out400, ErrorKind::ExitCode);
    EXPECT_EQ(e.text, "helper.exe: exit status 1: " + std::string(350, 'x') + "\xE2\x80\xA6");
    // The kind and what was printed travel beside the text.
    EXPECT_EQ(e.kind, ErrorKind::ExitCode);
    EXPECT_EQ(e.detail, std::string(350, 'x') + "\xE2\x80\xA6");
    EXPECT_EQ(wrap("Denetim", e).kind, ErrorKind::ExitCode);
    EXPECT_EQ(wrap("Denetim", e).detail, e.detail);

    // Exactly 350 bytes is still within the limit, so no ellipsis is added.
    const std::string out350(350, 'y');
    EXPECT_EQ(runFailure("helper.exe", exitStatusText(2), out350, ErrorKind::ExitCode).text,
              "helper.exe: exit status 2: " + out350);

    // Counted in bytes: a two-byte letter at the cut is split.
    const std::string turkish = std::string(349, 'a') + "ğ";
    const std::string cut = runFailure("p", "f", turkish + "z", ErrorKind::ExitCode).text;
    EXPECT_EQ(cut, "p: f: " + std::string(349, 'a') + "\xC4" + "\xE2\x80\xA6");

    // The code is above 2147483647, so it would come out negative if it passed through a signed
    // 32-bit number.
    EXPECT_EQ(exitStatusText(3221225477UL), "exit status 3221225477");
}

TEST(CommandLine, NotFoundErrorEndsWithEmptyOutput) {
    const Error e = runFailure("powershell.exe", notFoundText("powershell.exe"), "", ErrorKind::NotFound);
    EXPECT_EQ(e.text, "powershell.exe: exec: \"powershell.exe\": executable file not found in %PATH%: ");
    EXPECT_EQ(e.kind, ErrorKind::NotFound);
}

TEST(SearchPath, SearchesOnlyAbsolutePathFolders) {
    std::set<std::string> files = {
        "C:\\Windows\\System32\\powershell.exe", "C:\\Tools\\reg.exe",
        "C:\\My Tools;v2\\ping.exe", "\\\\server\\share\\tracert.exe", ".\\reg.exe",
        "bin\\ping.exe"};
    // Paths are compared as exact strings, so a folder and a name joined with a doubled or missing
    // backslash would not be found.
    const FileExists exists = [&](const std::string& p) { return files.count(p) > 0; };

    // The entries cover relative folders, an empty one, one that already ends in a backslash, one
    // in quotes with a semicolon inside that must not split it, and a network share.
    const std::string path =
        ".;bin;;C:\\Tools\\;\"C:\\My Tools;v2\";C:\\Windows\\System32;\\\\server\\share";
    EXPECT_EQ(findOnSearchPath("powershell.exe", path, exists),
              "C:\\Windows\\System32\\powershell.exe");
    // The relative "." entry comes first but is never looked at.
    EXPECT_EQ(findOnSearchPath("reg.exe", path, exists), "C:\\Tools\\reg.exe");
    EXPECT_EQ(findOnSearchPath("ping.exe", path, exists), "C:\\My Tools;v2\\ping.exe");
    EXPECT_EQ(findOnSearchPath("tracert.exe", path, exists), "\\\\server\\share\\tracert.exe");
    EXPECT_EQ(findOnSearchPath("missing.exe", path, exists), "");
    EXPECT_EQ(findOnSearchPath("reg.exe", ".;bin", exists), "");
    EXPECT_EQ(findOnSearchPath("ping.exe", "", exists), "");
}

TEST(SearchPath, NamesWithFolderPartsAreNotSearched) {
    // The file check says yes to everything, so an empty result can come only from the form of the
    // name.
    const FileExists exists = [](const std::string&) { return true; };
    EXPECT_EQ(findOnSearchPath(".\\reg.exe", "C:\\Tools", exists), "");
    EXPECT_EQ(findOnSearchPath("sub/reg.exe", "C:\\Tools", exists), "");
    EXPECT_EQ(findOnSearchPath("C:reg.exe", "C:\\Tools", exists), "");
    // A full path needs no search and is returned as it is, even with an empty search path.
    EXPECT_EQ(findOnSearchPath("C:\\Windows\\reg.exe", "", exists), "C:\\Windows\\reg.exe");
    EXPECT_EQ(findOnSearchPath("", "C:\\Tools", exists), "");
}

}  // namespace
}  // namespace vuko
