// Where an installation lives and the exact commands that register it: the
// portable half of installing, uninstalling and autostart.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vuko::install {

inline constexpr std::string_view kUninstallKey =
    "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VukoVirivizudeAgRuroziZirazu";
inline constexpr std::string_view kRunKey = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr std::string_view kRunValue = "VukoVirivizudeAgRuroziZirazu";
inline constexpr std::string_view kOldRunValue = "VukoVirivizudeDorvanet";
inline constexpr std::string_view kVersion = "3.3.0";

struct InstallPaths {
    std::string programFile;      // the installed program file
    std::string folder;           // the folder that holds it
    std::string startMenuFolder;  // all users' Start-menu folder of the program
    std::string shortcut;
    std::string oldShortcut;  // of an earlier version
};

// programFiles empty means "C:\Program Files"; programData is used as it is.
InstallPaths installPaths(std::string_view programFiles, std::string_view programData);

// Text inside a PowerShell single-quoted string: every single quote (also
// the typographic ones PowerShell accepts) doubled, so a path can never end
// the string and add commands.
std::string powerShellQuoted(std::string_view text);

// The command that saves the Start-menu shortcut through WScript.Shell.
std::string shortcutCommand(const InstallPaths& paths);
// Deletes the program file, then the (empty) folder, once the uninstalling
// process has ended: Windows cannot delete a program file that runs, and
// that process waits for the user to close its last message. The file is
// tried again for a while, for a process that started it and ends a little
// later.
std::string cleanupCommand(const InstallPaths& paths, uint32_t uninstallerProcessId);

// The six values of the uninstall entry, in order.
std::vector<std::pair<std::string, std::string>> uninstallValues(const InstallPaths& paths);

// reg.exe argument lists.
std::vector<std::string> regAddString(std::string_view key, std::string_view name,
                                      std::string_view data);
std::vector<std::string> regDeleteValue(std::string_view key, std::string_view name);
std::vector<std::string> regDeleteKey(std::string_view key);

// The Run value: the program in quotes, started hidden in the tray.
std::string autostartData(std::string_view programFile);

}  // namespace vuko::install
