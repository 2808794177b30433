// Tabs 2 to 5: Windows information, network tests, reports and settings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "desktop/frame_data.hpp"

namespace vuko {

void windowsInfoPage(const frameContext& f);
void networkTestsPage(const frameContext& f);
void reportsPage(const frameContext& f);
void settingsPage(const frameContext& f);

// The text the tests page shows: the running note, the last output or the
// hint, split at line feeds, each line as displayLine makes it (tabs
// expanded, control characters left out).
std::vector<std::string> testOutputLines(bool running, std::string_view output);

}  // namespace vuko
