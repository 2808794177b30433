// What the PowerShell engine printed for each script case, as the product's
// runner would hand it to the decoders.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "collect/runner.hpp"
#include "core/result.hpp"

namespace vuko::testing {

// The four ways every script case runs.
struct EngineRun {
    std::string culture;   // "en-US", "tr-TR"
    std::string language;  // "FullLanguage", "ConstrainedLanguage"
};
const std::vector<EngineRun>& engineRuns();

std::string describe(const EngineRun& run);

// Calls check(case, run) for every case in every run, with both named in
// any failure; a fatal failure ends only that call.
template <class Case, class Check>
void forEveryRun(const std::vector<Case>& cases, Check check) {
    for (const Case& c : cases) {
        for (const EngineRun& run : engineRuns()) {
            SCOPED_TRACE(std::string(c.name) + " in " + describe(run));
            check(c, run);
        }
    }
}

// The engine run's printed text; an error holding the engine's message when
// the script ended with a terminating error (powershell.exe exits with 1),
// or when the run left no output at all.
Result<std::string> engineOutput(std::string_view script, std::string_view caseName, const EngineRun& run);

// The names of the files the engine runs wrote for script (folder
// VUKO_ENGINE_OUTPUT), sorted.
std::vector<std::string> engineOutputFiles(std::string_view script);
// The names engineOutputFiles must give: every case in every run, each
// ".out", or ".failed" for the cases listed as failing.
std::vector<std::string> expectedOutputFiles(std::string_view script, const std::vector<std::string>& cases,
                                             const std::vector<std::string>& failing);
// The script text the engine ran (folder VUKO_ENGINE_TEXTS).
std::string engineText(std::string_view file);

// A runner that answers as hiddenOutput would with the engine's printed
// bytes, after checking that the program and its arguments are the ones
// the product passes for script.
OutputRunner replayingRunner(std::string printed, std::string script);

}  // namespace vuko::testing
