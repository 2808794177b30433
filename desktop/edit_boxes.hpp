// The edit boxes that are windows of their own, one row each: what a box
// is called, where it sits, on which page, and what Enter in it does. The
// pages paint their labels and outlines; the window makes, places and
// names the boxes from these rows.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "desktop/command.hpp"
#include "desktop/dpi_scale.hpp"
#include "desktop/tabs.hpp"

namespace vuko {

struct DesktopState;

enum class EditBox { target, port, quotaLimit, quotaStartDay };
inline constexpr size_t kEditBoxCount = 4;

struct EditBoxRow {
    EditBox box;
    // The label painted beside it, which is also its accessible name.
    std::string_view label;
    Tab page;
    // Logical pixels, from the page's rectangle (frame_data's pageRect).
    PixelRect (*place)(const PixelRect& page);
    // What shows it beyond its page being shown (a form that is open);
    // null: its page alone.
    bool (*open)(const DesktopState& ui) = nullptr;
    Command enter;
    std::string_view firstText{};  // what it holds when it is made
};

// In EditBox order.
std::span<const EditBoxRow, kEditBoxCount> editBoxRows();
const EditBoxRow& editBoxRow(EditBox box);

// Whether the box is on the screen in this state; uiMu held.
bool editBoxShown(const EditBoxRow& row, const DesktopState& ui);

// The box whose place has this focus key (element.hpp's editBoxKey).
std::optional<EditBox> editBoxOfKey(std::string_view key);

}  // namespace vuko
