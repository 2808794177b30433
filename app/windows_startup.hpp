// The start-up decision wired to the real Windows parts.
#pragma once

#include "core/switches.hpp"

namespace vuko {

int runWindowsStartup(const Switches& switches);

}  // namespace vuko
