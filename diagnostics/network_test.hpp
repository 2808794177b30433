// The test task: one network test in the background, its output handed on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/result.hpp"
#include "diagnostics/test_kind.hpp"
#include "diagnostics/tools.hpp"

namespace vuko {

// The result, then a line feed and the error's text when there is an
// error; an error without a result therefore begins with an empty line.
std::string testOutput(const std::string& result, const std::optional<Error>& error);

// Runs diagRun on a detached thread and calls onDone there with the output.
// The tools are kept alive by the task.
void startNetworkTest(NetworkTestKind kind, std::string target, int64_t port,
                      std::shared_ptr<const DiagnosticTools> tools,
                      std::function<void(std::string output)> onDone);

// The same with systemDiagnosticTools().
void startNetworkTest(NetworkTestKind kind, std::string target, int64_t port,
                      std::function<void(std::string output)> onDone);

}  // namespace vuko
