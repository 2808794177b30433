// The dashboard window: its class, its two edit boxes, its message loop and
// its window procedure.
#pragma once

#include "core/app.hpp"

namespace vuko {

// Creates the window (shown unless background) and runs its message loop on
// the calling thread; returns when the window has been destroyed.
void runDesktop(App& app, bool background);

}  // namespace vuko
