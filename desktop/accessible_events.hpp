// What a screen reader is told after a frame: the focus moved, another page
// was selected, an alert's text changed, the focused element's figure
// changed. Only these, never every figure on every pass.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/element.hpp"
#include "desktop/focus.hpp"

namespace vuko {

enum class AccessibleEventKind { focus, selection, alert, valueChange };

struct AccessibleEvent {
    AccessibleEventKind kind;
    uint32_t id;  // the element's child id
    bool operator==(const AccessibleEvent&) const = default;
};

// What the last frame told.
struct ToldFrame {
    uint32_t focusId = 0;
    std::string focusValue;
    uint32_t selectedTabId = 0;
    std::unordered_map<std::string, std::string> alerts;  // key → text
};

// The events that tell what changed since told, which becomes this frame.
// focused is the element with the focus (null: none); the first frame tells
// only the focus and the selection.
std::vector<AccessibleEvent> accessibleEvents(ToldFrame& told, const ElementList& elements, const Element* focused);

}  // namespace vuko
