/*
 * Compares this frame's elements with what was told before and returns the differences as events.
 * The new state grows in now while told is still read, and replaces it only at the end.
 */
#include "desktop/accessible_events.hpp"

namespace vuko {

std::vector<AccessibleEvent> accessibleEvents(ToldFrame& told, const ElementList& elements, const Element* focused) {
    std::vector<AccessibleEvent> events;
    ToldFrame now;
    for (const Element& e : elements.items()) {
        if (e.role == Role::pageTab && e.selected) now.selectedTabId = e.id;
        if (e.role != Role::alert) continue;
        now.alerts[e.key] = e.name;
        // Alerts are matched by key, so a changed text is told again, and so is an alert that was
        // gone for a frame.
        const auto was = told.alerts.find(e.key);
        if (was == told.alerts.end() || was->second != e.name) events.push_back({AccessibleEventKind::alert, e.id});
    }
    if (now.selectedTabId && now.selectedTabId != told.selectedTabId)
        events.push_back({AccessibleEventKind::selection, now.selectedTabId});
    if (focused) {
        now.focusId = focused->id;
        now.focusValue = focused->value;
        // A focus move hides the value change, because the old value belonged to another element.
        if (now.focusId != told.focusId)
            events.push_back({AccessibleEventKind::focus, now.focusId});
        else if (now.focusValue != told.focusValue)
            events.push_back({AccessibleEventKind::valueChange, now.focusId});
    }
    told = std::move(now);
    return events;
}

}  // namespace vuko
