// The Windows command-line programs the system runs, with their fixed
// arguments, in one place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vuko::programs {

inline constexpr std::string_view kPowerShell = "powershell.exe";
inline constexpr std::string_view kPing = "ping.exe";
inline constexpr std::string_view kTracert = "tracert.exe";
inline constexpr std::string_view kReg = "reg.exe";

// A script run hidden and waited for: the adapter report, the audit, the
// Start-menu shortcut.
inline std::vector<std::string> powerShellScript(std::string script) {
    return {"-NoProfile", "-NonInteractive", "-Command", std::move(script)};
}

// The detached uninstall clean-up.
inline std::vector<std::string> hiddenPowerShellScript(std::string command) {
    return {"-NoProfile", "-NonInteractive", "-WindowStyle", "Hidden", "-Command",
            std::move(command)};
}

// Four echo requests, 1,200 ms wait each.
inline std::vector<std::string> pingArguments(std::string target) {
    return {"-n", "4", "-w", "1200", std::move(target)};
}

// No name look-ups, at most 12 hops, 700 ms wait each.
inline std::vector<std::string> tracertArguments(std::string target) {
    return {"-d", "-h", "12", "-w", "700", std::move(target)};
}

}  // namespace vuko::programs
