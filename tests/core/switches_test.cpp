/*
 * Runs parseSwitches over a table of argument lists and checks each result against its row. with()
 * builds the switches a row expects, and same() compares them with the parsed ones. A row that
 * ends in an exit is judged by its code and message, any other row by its switches.
 */
#include <gtest/gtest.h>

#include "core/switches.hpp"

namespace vuko {
namespace {

// args leaves out the program name. code is read only when exit is true and expected only when it
// is false, so the other one is a filler.
struct Case {
    std::vector<std::string> args;
    bool exit;
    int code;
    Switches expected;
};

Switches with(bool Switches::*field, bool Switches::*second = nullptr) {
    Switches s;
    s.*field = true;
    if (second) s.*second = true;
    return s;
}

// A field added to Switches has to be added here too, or a difference in it goes unnoticed.
bool same(const Switches& a, const Switches& b) {
    return a.install == b.install && a.uninstall == b.uninstall &&
           a.uninstallElevated == b.uninstallElevated && a.background == b.background &&
           a.portable == b.portable;
}

TEST(Switches, ParseLikeThePlatformFlagParser) {
    const Case cases[] = {
        {{}, false, 0, {}},
        {{"--install"}, false, 0, with(&Switches::install)},
        {{"-install"}, false, 0, with(&Switches::install)},
        {{"--background", "--portable"}, false, 0, with(&Switches::background, &Switches::portable)},
        {{"-uninstall-elevated"}, false, 0, with(&Switches::uninstallElevated)},
        {{"--portable=true"}, false, 0, with(&Switches::portable)},
        {{"--portable=false"}, false, 0, {}},
        {{"--portable", "--portable=0"}, false, 0, {}},
        // Parsing stops at the first argument that is not a switch.
        {{"--portable", "file.txt", "--bogus"}, false, 0, with(&Switches::portable)},
        {{"--install", "false"}, false, 0, with(&Switches::install)},
        {{"--", "--bogus"}, false, 0, {}},
        {{"-", "--bogus"}, false, 0, {}},
        {{"--bogus"}, true, 2, {}},
        {{"---install"}, true, 2, {}},
        {{"-=x"}, true, 2, {}},
        {{"--portable=maybe"}, true, 2, {}},
        {{"--portable", "--bogus"}, true, 2, {}},
        {{"-h"}, true, 0, {}},
        {{"--help"}, true, 0, {}},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const auto& a : c.args) label += a + " ";
        const SwitchParse p = parseSwitches(c.args);
        EXPECT_EQ(p.exit, c.exit) << label;
        if (c.exit) {
            EXPECT_EQ(p.exitCode, c.code) << label;
            // Help (code 0) and errors (code 2) must both list the switches.
            EXPECT_NE(p.message.find("-uninstall-elevated"), std::string::npos) << label;
        } else {
            EXPECT_TRUE(same(p.switches, c.expected)) << label;
        }
    }
}

}  // namespace
}  // namespace vuko
