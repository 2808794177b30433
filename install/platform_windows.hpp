// Installing into Program Files, uninstalling, elevation and start with
// Windows.
#pragma once

#include <string>
#include <string_view>

#include "core/result.hpp"

namespace vuko {

// The installed program file's full path (computed only).
std::string installedPath();
// True when anything exists at installedPath().
bool isInstalled();
// Asks the install question; true only for Yes.
bool wantsInstall();
// Starts this program again through the elevation prompt; does not wait.
Status runElevated(std::string_view arguments);
Status installSelf();
Status uninstallSelf();
Status setStartup(bool enabled);

}  // namespace vuko
