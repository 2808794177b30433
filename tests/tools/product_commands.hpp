// The shortcut and clean-up commands in the form the installer sends them,
// for feeding the stand-in in tests.
#pragma once

#include <string>
#include <string_view>

namespace vuko::testing {

// Every single quote doubled, to stay inside a single-quoted string.
inline std::string doubledQuotes(std::string_view s) {
    std::string out;
    for (char c : s) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out;
}

inline std::string shortcutCommand(std::string_view link, std::string_view target, std::string_view folder) {
    return "$ErrorActionPreference='Stop'; $w=New-Object -ComObject WScript.Shell; $l=$w.CreateShortcut('" +
           doubledQuotes(link) + "'); $l.TargetPath='" + doubledQuotes(target) + "'; $l.WorkingDirectory='" +
           doubledQuotes(folder) + "'; $l.IconLocation='" + doubledQuotes(target) + ",0'; $l.Save()";
}

inline std::string cleanUpCommand(std::string_view file, std::string_view folder) {
    return "Start-Sleep -Seconds 3; Remove-Item -LiteralPath '" + doubledQuotes(file) +
           "' -Force -ErrorAction SilentlyContinue; Remove-Item -LiteralPath '" + doubledQuotes(folder) +
           "' -Force -ErrorAction SilentlyContinue";
}

}  // namespace vuko::testing
