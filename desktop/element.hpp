// What a frame shows, as named elements: every target a user can press and
// every text a sighted user reads, recorded while the frame is painted.
// Clicks, the keyboard focus and screen readers all work from this list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/command.hpp"
#include "desktop/dpi_scale.hpp"
#include "desktop/edit_boxes.hpp"

namespace vuko {

enum class Role {
    pageTab,
    pushButton,
    radioButton,
    list,
    listItem,
    staticText,
    chart,
    progressBar,
    alert,
    editBox,  // a real edit control's place: a focus stop, named by its label
};

struct Element {
    uint32_t id = 0;  // 1 and up; the same for as long as the element is shown
    std::string key;  // what makes it the same element from frame to frame
    Role role = Role::staticText;
    std::string name;   // the text on screen in full
    std::string value;  // a figure with its unit, a chart's summary
    std::string description;  // the smaller text that goes with it
    PixelRect rect;     // logical pixels of the client area
    std::optional<Command> command;
    bool selected = false;  // the shown tab, the chosen option, the shown row
    std::string list;       // a row: its list's key
    std::optional<EditBox> box;

    bool contains(int32_t px, int32_t py) const;
};

class ElementList {
public:
    // A new frame: the elements go, the ids of the last frame's keys stay
    // for the elements that come again.
    void beginFrame();
    const Element& add(Element element);

    const std::vector<Element>& items() const { return items_; }
    const Element* byId(uint32_t id) const;
    const Element* byKey(std::string_view key) const;
    // The first target (an element with a command) containing the point.
    const Element* target(int32_t px, int32_t py) const;
    // The last-painted element containing the point: what lies on top.
    const Element* topmost(int32_t px, int32_t py) const;
    // A list's rows, in order.
    std::vector<const Element*> rowsOf(std::string_view list) const;

private:
    std::vector<Element> items_;
    std::unordered_map<std::string, uint32_t> ids_, lastIds_;
    uint32_t next_ = 1;
};

// The key of an edit box's place.
std::string editBoxKey(EditBox box);

// Recording helpers for the pages and widgets.
void addTarget(ElementList& list, Role role, std::string name, const PixelRect& rect, Command command,
               bool selected = false);
void addText(ElementList& list, std::string name, std::string value, const PixelRect& rect,
             Role role = Role::staticText);

}  // namespace vuko
