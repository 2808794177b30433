// The notification-area icon with its menu and balloons, run on a thread
// and a hidden window of its own.
#pragma once

#include <string_view>

#include "collect/monitor.hpp"
#include "core/app.hpp"

namespace vuko {

// Runs the tray until its loop ends; call on a task of its own.
void startTray(App& app);
// Removes the icon and asks the tray window to close.
void stopTray();
// A balloon on the icon; does nothing while there is no tray window.
void notifyTray(std::string_view title, std::string_view text);
// The tip with the live figures of the last pass (the name alone until then).
void showTrayFigures(const LiveFigures& figures);
// True while the icon is known to be in the notification area.
bool trayReady();

}  // namespace vuko
