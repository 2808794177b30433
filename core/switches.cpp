/*
 * Turns command-line arguments into a Switches value, or into a request to exit with a message.
 * One table gives each switch its name, its help text and the member it sets, so parsing and the
 * usage text follow the same list. Parsing goes from left to right and ends at the first bad
 * argument.
 */
#include "core/switches.hpp"

#include <string_view>

namespace vuko {

namespace {

struct SwitchInfo {
    const char* name;
    const char* help;
    // A pointer to member, so the parser can set the right flag of its result without a branch for
    // each switch.
    bool Switches::*field;
};

constexpr SwitchInfo kSwitches[] = {
    {"background", "do not open dashboard", &Switches::background},
    {"install", "install this application", &Switches::install},
    {"portable", "run without install prompt", &Switches::portable},
    {"uninstall", "uninstall the application", &Switches::uninstall},
    {"uninstall-elevated", "uninstall after administrator approval", &Switches::uninstallElevated},
};

std::string usage() {
    std::string u = "Usage:\n";
    for (const SwitchInfo& s : kSwitches) {
        u += "  -";
        u += s.name;
        u += "\n    \t";
        u += s.help;
        u += '\n';
    }
    return u;
}

// Only these exact spellings count: "tRUE", "yes" and an empty value are refused, and out is then
// left unchanged.
bool parseBool(std::string_view v, bool& out) {
    for (std::string_view t : {"1", "t", "T", "TRUE", "true", "True"})
        if (v == t) return out = true, true;
    for (std::string_view f : {"0", "f", "F", "FALSE", "false", "False"})
        if (v == f) return out = false, true;
    return false;
}

// Builds a fresh result, so switches read before the bad argument are dropped. Help passes code 0
// and no text, and so gets no empty line before the usage.
SwitchParse failure(int code, std::string text) {
    SwitchParse p;
    p.exit = true;
    p.exitCode = code;
    p.message = std::move(text);
    if (code != 0) p.message += '\n';
    p.message += usage();
    return p;
}

}  // namespace

SwitchParse parseSwitches(const std::vector<std::string>& args) {
    SwitchParse result;
    for (const std::string& arg : args) {
        // A lone "-" stops the parsing as well.
        if (arg.size() < 2 || arg[0] != '-') break;  // not a switch: stop
        std::string_view name(arg);
        name.remove_prefix(1);
        if (name[0] == '-') {
            name.remove_prefix(1);
            if (name.empty()) break;  // "--" ends the switches
        }
        // Catches "---x" and "-=x". The name has at least one character here, so name[0] can be
        // read.
        if (name[0] == '-' || name[0] == '=')
            return failure(2, "bad flag syntax: " + arg);
        std::string_view value;
        bool hasValue = false;
        // Splits at the first '=': "-install=false" gives the name "install" and the value
        // "false".
        if (const size_t eq = name.find('='); eq != std::string_view::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        const SwitchInfo* info = nullptr;
        for (const SwitchInfo& s : kSwitches)
            if (name == s.name) info = &s;
        if (!info) {
            if (name == "h" || name == "help") return failure(0, "");
            return failure(2, "flag provided but not defined: -" + std::string(name));
        }
        // A switch without a value means true. A repeated switch takes its last value, so
        // "-install -install=false" ends as false.
        bool on = true;
        if (hasValue && !parseBool(value, on))
            return failure(2, "invalid boolean value \"" + std::string(value) + "\" for -" +
                                  std::string(name) + ": parse error");
        result.switches.*(info->field) = on;
    }
    return result;
}

}  // namespace vuko
