// The connections page's readings: the owner tables read on a task of their
// own, so the window never waits for them, and only while the page is shown.
#pragma once

#include "desktop/desktop_state.hpp"

namespace vuko {

// Starts a reading unless one is under way; its result lands in
// ui.connections (a failure keeps the last good list) and the window is
// asked to refresh.
void readConnectionsSoon(DesktopState& ui);

}  // namespace vuko
