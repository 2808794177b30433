/*
 * Finds the files that earlier engine runs left behind, by script, case, culture and language
 * mode, and feeds their text back to the decoders. The folders come from environment variables,
 * read at each call. engineOutput looks up one run by the same name pattern that
 * expectedOutputFiles builds, so a change to one must be made in both. replayingRunner then takes
 * the place of the process launch and checks the command it is asked to run.
 */
#include "tests/powershell/engine_output.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "collect/runner_output.hpp"
#include "core/files.hpp"
#include "core/programs.hpp"
#include "core/text.hpp"

namespace vuko::testing {

namespace {

// An unset variable fails the test without stopping it: the caller goes on with an empty folder
// name.
std::string folderFrom(const char* variable) {
    const std::string folder = environmentVariable(variable);
    EXPECT_FALSE(folder.empty()) << variable << " is not set";
    return folder;
}

}  // namespace

const std::vector<EngineRun>& engineRuns() {
    static const std::vector<EngineRun> runs = {
        {"en-US", "FullLanguage"},
        {"en-US", "ConstrainedLanguage"},
        {"tr-TR", "FullLanguage"},
        {"tr-TR", "ConstrainedLanguage"},
    };
    return runs;
}

std::string describe(const EngineRun& run) { return run.culture + " " + run.language; }

Result<std::string> engineOutput(std::string_view script, std::string_view caseName, const EngineRun& run) {
    const std::string base = joinPath(folderFrom("VUKO_ENGINE_OUTPUT"),
                                      std::string(script) + "." + std::string(caseName) + "." + run.culture +
                                          "." + run.language);
    // For audit, office_pc, tr-TR and FullLanguage the base ends in
    // audit.office_pc.tr-TR.FullLanguage. The .failed file is looked for first, so a run that left
    // both files counts as failed.
    if (pathExists(base + ".failed")) {
        Result<std::string> text = readFile(base + ".failed");
        return Error{"the script ended with an error: " + (text ? *text : text.error().text)};
    }
    return readFile(base + ".out");
}

std::vector<std::string> engineOutputFiles(std::string_view script) {
    std::vector<std::string> names;
    std::error_code ec;
    // With ec, a folder that can't be opened gives an empty range and fails at the check below
    // instead of throwing here.
    for (const auto& entry : std::filesystem::directory_iterator(fsPath(folderFrom("VUKO_ENGINE_OUTPUT")), ec)) {
        std::string name = pathText(entry.path().filename());
        // The dot keeps a script from picking up files of another whose name merely starts the
        // same.
        if (startsWith(name, std::string(script) + ".")) names.push_back(std::move(name));
    }
    EXPECT_FALSE(ec) << ec.message();
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> expectedOutputFiles(std::string_view script, const std::vector<std::string>& cases,
                                             const std::vector<std::string>& failing) {
    std::vector<std::string> names;
    for (const std::string& c : cases) {
        const bool fails = std::find(failing.begin(), failing.end(), c) != failing.end();
        for (const EngineRun& run : engineRuns())
            names.push_back(std::string(script) + "." + c + "." + run.culture + "." + run.language +
                            (fails ? ".failed" : ".out"));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string engineText(std::string_view file) {
    Result<std::string> text = readFile(joinPath(folderFrom("VUKO_ENGINE_TEXTS"), file));
    EXPECT_TRUE(text) << (text ? "" : text.error().text);
    return text ? *text : std::string();
}

OutputRunner replayingRunner(std::string printed, std::string script) {
    // The runner owns its two texts, so it may outlive the caller's. Its checks run when it is
    // called: a runner nobody calls checks nothing.
    return [printed = std::move(printed), script = std::move(script)](
               Deadline, std::string_view program, const std::vector<std::string>& arguments) -> Result<std::string> {
        EXPECT_EQ(program, programs::kPowerShell);
        EXPECT_EQ(arguments, programs::powerShellScript(script));
        // Bytes the console could alter would not survive a Turkish code page.
        const auto wide = std::find_if(printed.begin(), printed.end(), [](char c) { return (c & 0x80) != 0; });
        EXPECT_EQ(wide, printed.end()) << "not pure ASCII at byte " << (wide - printed.begin());
        const std::string text = consoleText(printed, false, [](std::string_view b) { return std::string(b); });
        return std::string(trimSpace(text));
    };
}

}  // namespace vuko::testing
