// Writing the stand-in's answers: raw bytes to the standard handles, with no
// text-mode translation and no code-page conversion.
#pragma once

#include <string_view>

namespace vuko::standin {

void writeStdout(std::string_view bytes);
void writeStderr(std::string_view bytes);

// Appends one line to a log file; several processes may append at once.
void appendToFile(std::string_view path, std::string_view line);

}  // namespace vuko::standin
