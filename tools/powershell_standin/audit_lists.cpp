/*
 * Chooses, orders and joins what the audit report lists, working on plain values with no system
 * calls. compareIgnoringCase is the base: sorting, removing duplicates, the ".exe" test and the
 * service filter rely on it, and it relies in turn on foldCase. The list functions apply their
 * limits after filtering or sorting, so a dropped entry takes no place in the result.
 */
#include "tools/powershell_standin/audit_lists.hpp"

#include <algorithm>

#include "core/text.hpp"
#include "tools/powershell_standin/powershell_format.hpp"

namespace vuko::standin {

namespace {

// Maps a capital to its small letter by code point ranges, for example 0xC0 to 0xE0, and returns
// other characters unchanged. 0xD7 is skipped because it is the multiplication sign inside the
// Latin-1 capitals.
char32_t foldCase(char32_t r) {
    if (r >= 'A' && r <= 'Z') return r + 32;
    if (r < 0x80) return r;
    if (r >= 0xC0 && r <= 0xDE && r != 0xD7) return r + 32;
    if (r == 0x130) return 'i';  // İ
    if (r >= 0x100 && r <= 0x17F) {
        // Pairs are even-upper/odd-lower, except two runs that start odd.
        const bool oddUpper = (r >= 0x139 && r <= 0x148) || (r >= 0x179 && r <= 0x17E);
        // These have no partner next to them in the table and must not be shifted. Dotless ı
        // (0x131) therefore stays distinct from i, although İ folds to i.
        if (r == 0x131 || r == 0x138 || r == 0x149 || r == 0x17F) return r;
        // In the odd runs 0x139 becomes 0x13A; elsewhere in this block 0x100 becomes 0x101.
        if (oddUpper) return (r % 2 == 1) ? r + 1 : r;
        return (r % 2 == 0) ? r + 1 : r;
    }
    if (r >= 0x391 && r <= 0x3A9 && r != 0x3A2) return r + 32;
    if (r >= 0x410 && r <= 0x42F) return r + 32;
    // This Cyrillic row lies 80 below its small letters, so 0x401 becomes 0x451.
    if (r >= 0x400 && r <= 0x40F) return r + 80;
    return r;
}

std::string joinComma(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty()) out += ", ";
        out += p;
    }
    return out;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return compareIgnoringCase(a, b) == 0;
}

}  // namespace

int compareIgnoringCase(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    // The two positions advance separately, since letters that fold alike can differ in byte
    // length: İ takes two bytes and i one.
    while (i < a.size() && j < b.size()) {
        const DecodedRune ra = decodeRune(a, i);
        const DecodedRune rb = decodeRune(b, j);
        const char32_t fa = foldCase(ra.rune), fb = foldCase(rb.rune);
        if (fa != fb) return fa < fb ? -1 : 1;
        i += ra.size;
        j += rb.size;
    }
    // When one text is the start of the other, the shorter comes first.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

std::vector<Software> emittedPrograms(std::vector<Software> entries) {
    // Removed before the cut, so nameless entries do not use up the limit.
    std::erase_if(entries, [](const Software& s) { return s.Name.empty(); });
    if (entries.size() > kMaxPrograms) entries.resize(kMaxPrograms);
    return entries;
}

std::string processName(std::string_view imageName) {
    constexpr std::string_view ext = ".exe";
    // The strict comparison keeps a file named just ".exe" from ending up with an empty name.
    if (imageName.size() > ext.size() &&
        equalIgnoringCase(imageName.substr(imageName.size() - ext.size()), ext)) {
        imageName.remove_suffix(ext.size());
    }
    return std::string(imageName);
}

std::vector<KV> largestProcesses(std::vector<ProcessEntry> processes) {
    // Sorting has to come before the cut, or large processes late in the list would be lost. The
    // stable sort keeps equal sizes in their incoming order.
    std::stable_sort(processes.begin(), processes.end(),
                     [](const ProcessEntry& a, const ProcessEntry& b) { return a.workingSet > b.workingSet; });
    if (processes.size() > kMaxProcesses) processes.resize(kMaxProcesses);
    std::vector<KV> out;
    for (const ProcessEntry& p : processes) out.push_back({processName(p.imageName), workingSetText(p.workingSet)});
    return out;
}

std::string startModeText(unsigned long startType) {
    static const char* const names[] = {"Boot", "System", "Auto", "Manual", "Disabled"};
    return startType < std::size(names) ? names[startType] : "Unknown";
}

std::string serviceStateText(unsigned long currentState) {
    static const char* const names[] = {"Stopped",          "Start Pending", "Stop Pending", "Running",
                                        "Continue Pending", "Pause Pending", "Paused"};
    // States count from 1, so 4 reads index 3, "Running". Testing for at least 1 first keeps 0
    // from wrapping to a huge index.
    return currentState >= 1 && currentState <= std::size(names) ? names[currentState - 1] : "Unknown";
}

std::vector<KV> stoppedAutomaticServices(const std::vector<ServiceEntry>& services) {
    std::vector<KV> out;
    for (const ServiceEntry& s : services) {
        if (out.size() == kMaxServices) break;
        // Other states, such as "Start Pending", count as not running. An empty start mode does
        // not match "Auto", so that service is left out.
        if (equalIgnoringCase(s.startMode, "Auto") && !equalIgnoringCase(s.state, "Running")) {
            out.push_back({s.displayName, s.state});
        }
    }
    return out;
}

std::string sortedUniqueText(std::vector<std::string> values) {
    std::stable_sort(values.begin(), values.end(),
                     [](const std::string& a, const std::string& b) { return compareIgnoringCase(a, b) < 0; });
    // std::unique drops equal neighbours only, so it needs the sort above with the same
    // comparison. For "b", "A", "a" the result is "A, b": the stable sort keeps the first spelling
    // in front.
    values.erase(std::unique(values.begin(), values.end(), equalIgnoringCase), values.end());
    return joinComma(values);
}

std::string firstOccurrenceText(const std::vector<std::string>& values) {
    std::vector<std::string> kept;
    for (const std::string& v : values) {
        // Keeps the incoming order, so "b", "", "a", "b" gives "b, a". Letter case counts here,
        // unlike in sortedUniqueText.
        if (!v.empty() && std::find(kept.begin(), kept.end(), v) == kept.end()) kept.push_back(v);
    }
    return joinComma(kept);
}

}  // namespace vuko::standin
