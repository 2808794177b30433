// The shortcut and clean-up commands exactly as the installer makes them,
// for feeding the stand-in in tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "install/install_plan.hpp"

namespace vuko::testing {

inline std::string shortcutCommand(std::string_view link, std::string_view target, std::string_view folder) {
    install::InstallPaths p;
    p.shortcut = link;
    p.programFile = target;
    p.folder = folder;
    return install::shortcutCommand(p);
}

// waitFor: the uninstalling process the clean-up waits for.
inline std::string cleanUpCommand(std::string_view file, std::string_view folder, uint32_t waitFor) {
    install::InstallPaths p;
    p.programFile = file;
    p.folder = folder;
    return install::cleanupCommand(p, waitFor);
}

}  // namespace vuko::testing
