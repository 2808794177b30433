// Test helper: runs a program with extra environment variables and collects
// its exit code, standard output and standard error separately.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/result.hpp"
#include "core/win32_windows.hpp"

namespace vuko::testing {

struct ChildResult {
    DWORD exitCode = 0;
    std::string out;
    std::string err;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// A started child whose output is read on two threads until it ends.
class Child {
public:
    static Result<Child> start(const std::string& program, const std::vector<std::string>& arguments,
                               const Environment& extra = {});
    // Waits at most a minute; a child that is still running then is killed.
    ChildResult wait();

    Child(Child&&) noexcept;
    ~Child();

private:
    Child() = default;
    struct State;
    std::unique_ptr<State> state_;
};

Result<ChildResult> runChild(const std::string& program, const std::vector<std::string>& arguments,
                             const Environment& extra = {});

// A program path taken from a variable that ctest sets to a Unix path: under
// Wine it becomes the matching DOS path.
std::string programFromEnvironment(const char* variable);

}  // namespace vuko::testing
