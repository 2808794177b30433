// The lists and joined texts of the audit report, chosen and ordered the way
// the audit script's pipelines (Sort-Object, Select-Object) would.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.hpp"

namespace vuko::standin {

inline constexpr size_t kMaxPrograms = 5000;
inline constexpr size_t kMaxProcesses = 12;
inline constexpr size_t kMaxServices = 20;

// Text order with letter case ignored, like PowerShell's default sort.
// Letters of ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic are
// folded; culture rules beyond case are not imitated.
int compareIgnoringCase(std::string_view a, std::string_view b);

// Named entries only, in the order read, at most 5,000: the program sorts,
// makes unique and cuts them.
std::vector<Software> emittedPrograms(std::vector<Software> entries);

struct ProcessEntry {
    std::string imageName;  // "explorer.exe"
    uint64_t workingSet = 0;
};

// Get-Process's name: the image name without its ".exe".
std::string processName(std::string_view imageName);

// The 12 largest working sets, largest first: name and "N MB RAM".
std::vector<KV> largestProcesses(std::vector<ProcessEntry> processes);

struct ServiceEntry {
    std::string displayName;
    std::string startMode;  // "Auto", "Manual", …
    std::string state;      // "Running", "Stopped", …
};

// Win32_Service's texts for a service's start type and current state.
std::string startModeText(unsigned long startType);
std::string serviceStateText(unsigned long currentState);

// Automatic services that are not running, in the order given, at most 20.
std::vector<KV> stoppedAutomaticServices(const std::vector<ServiceEntry>& services);

// Sort-Object -Unique, joined with ", " (the gateways).
std::string sortedUniqueText(std::vector<std::string> values);
// Empty entries dropped, Select-Object -Unique (first occurrence, exact
// comparison), joined with ", " (the DNS servers).
std::string firstOccurrenceText(const std::vector<std::string>& values);

}  // namespace vuko::standin
