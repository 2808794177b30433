// The portable half of the hidden command runner: how a program is found,
// how its arguments become one Windows command line, and how a failed run
// is described.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace vuko {

// Captured output shown in a failure is cut here, counted in bytes.
constexpr size_t kFailureOutputLimit = 350;

// One argument quoted so that CommandLineToArgvW and the C runtime give it
// back unchanged: wrapped in quotes when empty or holding blanks, tabs or
// quotes; backslashes doubled only where they precede a quote.
std::string quoteWindowsArgument(std::string_view argument);
// The program name followed by every argument, each quoted as above.
std::string windowsCommandLine(std::string_view program, const std::vector<std::string>& arguments);

// "exit status N" with the exit code as an unsigned decimal.
std::string exitStatusText(unsigned long exitCode);
// "program: failure: output", the output cut at 350 bytes plus "…", of the
// given kind, with that output as its detail.
Error runFailure(std::string_view program, std::string_view failure, std::string_view output,
                 ErrorKind kind);
// The reason text for a program that is not on the search path.
std::string notFoundText(std::string_view program);

using FileExists = std::function<bool(const std::string& path)>;

// Finds program in the folders of a PATH value (";"-separated, entries may be
// quoted). Only absolute folders are searched, never the current folder or
// the running program's own; an absolute program path is taken as it is.
// Returns the full path, or an empty text when not found.
std::string findOnSearchPath(std::string_view program, std::string_view pathValue,
                             const FileExists& exists);

}  // namespace vuko
