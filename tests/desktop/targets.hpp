// The targets of a painted frame as tests compare them: the command's key
// and the rectangle, in painting order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/desktop_state.hpp"

namespace vuko {

struct uiTarget {
    std::string name;  // commandKey of what it runs
    int32_t x = 0, y = 0, w = 0, h = 0;
};

inline std::vector<uiTarget> targetsOf(const DesktopState& ui) {
    std::vector<uiTarget> out;
    for (const Element& e : ui.elements.items())
        if (e.command) out.push_back({commandKey(*e.command), e.rect.x, e.rect.y, e.rect.w, e.rect.h});
    return out;
}

}  // namespace vuko
