// The edit boxes are real controls and stay themselves for assistive
// technology, but a bare edit control has no name: each gets the name of the
// label painted beside it.
#pragma once

#include <string_view>

#include "core/win32_windows.hpp"

namespace vuko {

// From now on the box's accessible object is the system's own, named name.
void nameEditBox(HWND box, std::string_view name);

}  // namespace vuko
