// The keyboard focus inside the painted dashboard. Tab and Shift+Tab move
// through the page's stops in reading order: the tab list is one stop (the
// shown tab), each button, option and edit box is one, and each list is one
// (its focused row; the arrows move inside it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "desktop/element.hpp"

namespace vuko {

struct FocusState {
    std::string key;   // the focused element's key; empty: no element
    std::string list;  // when a row has the focus: its list
    int32_t row = 0;   // and its place among the list's rows
    // Shown only once the keyboard has been used, as Windows does.
    bool visible = false;
};

// Whether an element is a stop of its own (a row is reached through its list).
bool isFocusStop(const Element& e);

// After a frame: the focused element, found again. A row that went away
// gives way to the row now at its place, else the last row, else its list;
// anything else that went away leaves no focus.
const Element* resolveFocus(FocusState& focus, const ElementList& elements);

// Tab (step 1) or Shift+Tab (step -1); the new focus, or null on a page
// without stops.
const Element* moveFocus(FocusState& focus, const ElementList& elements, int32_t step);

// Up (-1) or Down (1) inside the focused list. True when the focus moved;
// false at the list's end or when no row has the focus.
bool moveInList(FocusState& focus, const ElementList& elements, int32_t step);

// Puts the focus on an element (a click, an accessible select).
void focusOn(FocusState& focus, const Element& e);

}  // namespace vuko
