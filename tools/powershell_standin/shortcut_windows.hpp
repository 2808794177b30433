// What the WScript.Shell shortcut command and the uninstall clean-up do.
#pragma once

#include "core/result.hpp"
#include "tools/powershell_standin/command_text.hpp"

namespace vuko::standin {

// Saves the .lnk through the shell's link object (IShellLinkW + IPersistFile).
Status createShortcut(const ShortcutRequest& request);

// Waits three seconds, then deletes the file and the (empty) folder;
// failures are silent, like -ErrorAction SilentlyContinue.
void runCleanUp(const CleanUpRequest& request);

}  // namespace vuko::standin
