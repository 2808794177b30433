#include "desktop/element.hpp"

#include <utility>

namespace vuko {

// Right and bottom edges are outside: x 10 with width 5 holds 10 to 14, and a zero width holds
// nothing.
bool Element::contains(int32_t px, int32_t py) const {
    // 64-bit sums: a rectangle reaching past INT32_MAX must not wrap around.
    return rect.x <= px && int64_t(px) < int64_t(rect.x) + rect.w && rect.y <= py &&
           int64_t(py) < int64_t(rect.y) + rect.h;
}

void ElementList::beginFrame() {
    items_.clear();
    lastIds_ = std::move(ids_);
    // A moved-from map has no promised contents, so it is cleared.
    ids_.clear();
}

const Element& ElementList::add(Element e) {
    if (e.key.empty()) e.key = e.command ? commandKey(*e.command) : "text:" + e.name;
    // Two elements of one frame with the same key (a line shown twice) are
    // told apart by their order.
    if (ids_.count(e.key)) {
        // A third "text:Total" finds "text:Total#2" taken and becomes "text:Total#3".
        const std::string base = e.key;
        for (int n = 2; ids_.count(e.key); ++n) e.key = base + "#" + std::to_string(n);
    }
    const auto last = lastIds_.find(e.key);
    e.id = last != lastIds_.end() ? last->second : next_++;
    ids_.emplace(e.key, e.id);
    items_.push_back(std::move(e));
    return items_.back();
}

const Element* ElementList::byId(uint32_t id) const {
    for (const Element& e : items_)
        if (e.id == id) return &e;
    return nullptr;
}

const Element* ElementList::byKey(std::string_view key) const {
    for (const Element& e : items_)
        if (e.key == key) return &e;
    return nullptr;
}

// Painting order decides where elements overlap: the earliest wins here, the latest in topmost,
// which also counts elements without a command.
const Element* ElementList::target(int32_t px, int32_t py) const {
    for (const Element& e : items_)
        if (e.command && e.contains(px, py)) return &e;
    return nullptr;
}

const Element* ElementList::topmost(int32_t px, int32_t py) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->contains(px, py)) return &*it;
    return nullptr;
}

std::vector<const Element*> ElementList::rowsOf(std::string_view list) const {
    std::vector<const Element*> rows;
    for (const Element& e : items_)
        if (e.role == Role::listItem && e.list == list) rows.push_back(&e);
    return rows;
}

std::string editBoxKey(EditBox box) { return "edit:" + std::to_string(int(box)); }

void addTarget(ElementList& list, Role role, std::string name, const PixelRect& rect, Command command,
               bool selected) {
    Element e;
    e.role = role;
    e.name = std::move(name);
    e.rect = rect;
    e.command = std::move(command);
    e.selected = selected;
    list.add(std::move(e));
}

void addText(ElementList& list, std::string name, std::string value, const PixelRect& rect, Role role) {
    Element e;
    e.role = role;
    e.name = std::move(name);
    e.value = std::move(value);
    e.rect = rect;
    list.add(std::move(e));
}

}  // namespace vuko
