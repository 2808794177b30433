// Reading what the product asks PowerShell: the command among the
// arguments, which of the four known commands it is, and the paths inside
// the shortcut and clean-up commands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace vuko::standin {

// The command text after -Command (several arguments are joined with a
// blank, as PowerShell does), accepting -NoProfile, -NonInteractive and
// -WindowStyle <style> before it, names in any letter case.
Result<std::string> commandOf(const std::vector<std::string>& arguments);

enum class CommandKind { AdapterReport, Audit, Shortcut, CleanUp, Unknown };

// Recognised by content: each command holds a name no other one does.
CommandKind commandKind(std::string_view command);

// A single-quoted literal with the unquoted text that stands between it and
// the previous literal.
struct QuotedLiteral {
    std::string before;
    std::string text;  // doubled quotes made single
};

// PowerShell's single-quoted strings: ' and the typographic quotes
// U+2018..U+201B all open and close one, and two in a row stand for one.
// An unterminated literal is an error.
Result<std::vector<QuotedLiteral>> quotedLiterals(std::string_view command);

struct ShortcutRequest {
    std::string linkPath;
    std::string targetPath;
    std::string workingDirectory;
    std::string iconPath;
    int iconIndex = 0;
};

// "…$l=$w.CreateShortcut('…'); $l.TargetPath='…'; $l.WorkingDirectory='…';
// $l.IconLocation='…,0'…"
Result<ShortcutRequest> parseShortcutCommand(std::string_view command);

struct CleanUpRequest {
    uint32_t waitFor = 0;  // the process to wait for first
    std::string file;
    std::string folder;
};

// "Wait-Process -Id N …; foreach (…) { Remove-Item -LiteralPath '<file>' …;
// if (-not (Test-Path -LiteralPath '<file>')) …}; Remove-Item -LiteralPath
// '<folder>' …"
Result<CleanUpRequest> parseCleanUpCommand(std::string_view command);

// One log line: the arguments as a JSON array of strings, then a line feed.
std::string argumentLogLine(const std::vector<std::string>& arguments);

}  // namespace vuko::standin
