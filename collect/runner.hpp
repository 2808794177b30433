// Running Windows command-line programs without a window.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace vuko {

// The time limit a caller gives a child program.
using Deadline = std::chrono::steady_clock::time_point;

inline Deadline deadlineIn(std::chrono::milliseconds limit) {
    return std::chrono::steady_clock::now() + limit;
}

// Runs program hidden under the deadline; returns its combined output as
// UTF-8 (see consoleText), trimmed, or an error "%s: %v: %s" (program,
// failure, output cut at 350 bytes). A child that writes more than 4 MiB is
// ended and fails. Implemented for Windows in runner_windows.cpp.
Result<std::string> hiddenOutput(Deadline deadline, std::string_view program,
                                 const std::vector<std::string>& arguments);

// The full path of program in the folders of PATH only, empty when it is not
// there. Implemented for Windows in runner_windows.cpp.
std::string findProgram(std::string_view program);

// Runs program hidden, output discarded, none when it exited 0. A child
// still running after 30 s (kRunHiddenLimit) is ended and the call fails.
// On the window's thread the window keeps painting while it waits.
Status runHidden(std::string_view program, const std::vector<std::string>& arguments);
Status runHidden(std::string_view program, const std::vector<std::string>& arguments,
                 std::chrono::milliseconds limit);

// The same as a replaceable function, so that callers can be tested with a
// fake program runner.
using OutputRunner = std::function<Result<std::string>(
    Deadline, std::string_view program, const std::vector<std::string>& arguments)>;

}  // namespace vuko
