/*
 * Finds the focus again by key in whatever element list it is given, falling back on a remembered
 * list and row when the key has gone. moveFocus gathers the stops, locates the one the resolved
 * focus belongs to, steps with wrap-around and enters the target. moveInList steps between the
 * rows of one list without wrapping. Both resolve first, so that key, list and row agree with the
 * current elements before a step is taken.
 */
#include "desktop/focus.hpp"

#include <algorithm>
#include <vector>

namespace vuko {

namespace {

// The stop an element belongs to: a row's list, else itself.
const Element* stopOf(const Element& e, const ElementList& elements) {
    if (e.role == Role::listItem) return elements.byKey(e.list);
    return &e;
}

std::vector<const Element*> stops(const ElementList& elements) {
    std::vector<const Element*> out;
    for (const Element& e : elements.items())
        if (isFocusStop(e)) out.push_back(&e);
    return out;
}

// Entering a list: its shown row, else its first, else the list itself.
const Element* entryOf(const Element& stop, const ElementList& elements) {
    if (stop.role != Role::list) return &stop;
    const std::vector<const Element*> rows = elements.rowsOf(stop.key);
    if (rows.empty()) return &stop;
    const auto selected = std::find_if(rows.begin(), rows.end(), [](const Element* r) { return r->selected; });
    return selected != rows.end() ? *selected : rows.front();
}

}  // namespace

bool isFocusStop(const Element& e) {
    switch (e.role) {
        case Role::pageTab: return e.selected;
        case Role::pushButton:
        case Role::radioButton:
        case Role::list:
        case Role::editBox: return true;
        default: return false;
    }
}

void focusOn(FocusState& focus, const Element& e) {
    focus.key = e.key;
    // For anything but a row the list stays empty, so resolveFocus has nothing to fall back on
    // once the element is gone. Row 0 is provisional: resolveFocus sets the real place when it
    // finds the row.
    focus.list = e.role == Role::listItem ? e.list : std::string();
    focus.row = 0;
}

const Element* resolveFocus(FocusState& focus, const ElementList& elements) {
    if (!focus.key.empty()) {
        if (const Element* e = elements.byKey(focus.key)) {
            if (e->role == Role::listItem) {
                const std::vector<const Element*> rows = elements.rowsOf(e->list);
                focus.row = int32_t(std::find(rows.begin(), rows.end(), e) - rows.begin());
            }
            return e;
        }
    }
    if (!focus.list.empty()) {
        const std::vector<const Element*> rows = elements.rowsOf(focus.list);
        if (!rows.empty()) {
            // With row 4 remembered and three rows left, the clamp gives 2, the last row.
            focus.row = std::clamp(focus.row, 0, int32_t(rows.size()) - 1);
            focus.key = rows[size_t(focus.row)]->key;
            return rows[size_t(focus.row)];
        }
        if (const Element* list = elements.byKey(focus.list)) {
            // The list becomes an ordinary focused element here: with focus.list cleared, the
            // focus stays on the list itself even when rows come back.
            focus.key = list->key;
            focus.list.clear();
            return list;
        }
    }
    // The page changed under it: a new Tab starts from the first stop.
    focus.key.clear();
    focus.list.clear();
    return nullptr;
}

const Element* moveFocus(FocusState& focus, const ElementList& elements, int32_t step) {
    const std::vector<const Element*> all = stops(elements);
    if (all.empty()) return nullptr;
    // Stays -1 when nothing has the focus; a forward step then lands on the first stop, a backward
    // one on the last.
    int64_t at = -1;
    if (const Element* current = resolveFocus(focus, elements)) {
        const Element* stop = stopOf(*current, elements);
        // Any tab stands for the tab list, whose one stop is the shown tab.
        if (stop && stop->role == Role::pageTab)
            for (const Element* e : all)
                if (e->role == Role::pageTab) stop = e;
        const auto it = std::find(all.begin(), all.end(), stop);
        if (it != all.end()) at = it - all.begin();
    }
    const int64_t n = int64_t(all.size());
    // Adding n before the second remainder keeps the index from going negative: with 5 stops, at 0
    // and step -1, (-1 % 5 + 5) % 5 = 4, the last stop.
    const int64_t next = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
    const Element* target = entryOf(*all[size_t(next)], elements);
    focusOn(focus, *target);
    // focusOn set the row to 0; resolving again stores the true place when a list was entered at a
    // selected row further down.
    resolveFocus(focus, elements);
    return target;
}

bool moveInList(FocusState& focus, const ElementList& elements, int32_t step) {
    const Element* current = resolveFocus(focus, elements);
    if (!current || current->role != Role::listItem) return false;
    const std::vector<const Element*> rows = elements.rowsOf(current->list);
    const int32_t next = focus.row + step;
    if (next < 0 || next >= int32_t(rows.size())) return false;
    focus.key = rows[size_t(next)]->key;
    focus.row = next;
    return true;
}

}  // namespace vuko
