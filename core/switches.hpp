// The five switches, parsed like the platform's usual flag parser: one or
// two dashes, an optional =true/=false, parsing stops at the first
// argument that is not a switch.
#pragma once

#include <string>
#include <vector>

namespace vuko {

struct Switches {
    bool install = false;
    bool uninstall = false;
    bool uninstallElevated = false;
    bool background = false;
    bool portable = false;
};

struct SwitchParse {
    Switches switches;
    bool exit = false;    // end the process with exitCode
    int exitCode = 0;     // 0 for -h/-help, 2 for a bad switch
    std::string message;  // for standard error, which a windowed process does not show
};

SwitchParse parseSwitches(const std::vector<std::string>& args);

}  // namespace vuko
