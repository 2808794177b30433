// The dashboard's pages, one row each, in sidebar order: everything that
// differs from page to page is read from the shown page's row. A new page
// is its own file, a row here (and its name in tabs.hpp) and its commands.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "desktop/command.hpp"
#include "desktop/edit_boxes.hpp"
#include "desktop/frame_data.hpp"
#include "desktop/tabs.hpp"
#include "desktop/ui_services.hpp"

namespace vuko {

// The counters, besides the App's changes and the desktop state's, that
// make the page's painted frame stale (the repaint rule).
struct LiveInputs {
    bool monitorPasses = false;  // App::liveChanges: figures of every pass
    bool probeRounds = false;    // the quality watch's rounds
};

struct PageRow {
    Tab tab;
    std::string_view glyph;  // drawn before the label, never part of its name
    std::string_view label;
    void (*draw)(const FrameContext& f);
    // A page of live figures shows a waiting card until the monitor's
    // first good reading.
    bool waitsForReading = false;
    // What the page copies for its frame beyond what every frame copies;
    // called with uiMu held and the App's lock not held. Null: nothing.
    PageData (*copy)(const App& app, const DesktopState& ui, const FrameData& frame) = nullptr;
    LiveInputs live{};
    // Ctrl+C while no edit box has the keys.
    std::optional<Command> copyCommand{};
    // As the page is selected, after the edit boxes are shown or hidden.
    void (*shown)(UiServices& s) = nullptr;
    // Each tick of the window's 2-second timer while the page is on the screen.
    void (*tick)(UiServices& s) = nullptr;
    // A turn of the mouse wheel over the window (as wheelCommand).
    std::optional<Command> (*wheel)(int32_t& pending, int32_t delta) = nullptr;
    // The box that takes the keys when the page is chosen by a key.
    std::optional<EditBox> keyboardEntry{};
};

// In Tab order, which is the sidebar's.
std::span<const PageRow, kTabCount> pageRows();
const PageRow& pageRow(Tab tab);

}  // namespace vuko
