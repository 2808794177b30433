/*
 * Collects everything a painted frame depends on into one comparable value, which RepaintRule sets
 * against the last painted one to decide whether a new frame is due.
 */
#include "desktop/repaint_rule.hpp"

#include "desktop/frame.hpp"

namespace vuko {

bool pageShowsLiveFigures(Tab tab) { return tab == Tab::overview || tab == Tab::traffic || tab == Tab::usage; }

FrameInputs frameInputs(const DesktopState& ui, const App& app, int32_t width, int32_t height) {
    FrameInputs in;
    in.tab = ui.activeTab;
    in.width = width;
    in.height = height;
    in.dpi = ui.dpi;
    in.highContrast = ui.highContrast;
    in.uiChanges = ui.changes;
    in.appChanges = app.changes.load(std::memory_order_acquire);
    // Stays 0 on the other pages, so live figures alone never make them due.
    if (pageShowsLiveFigures(ui.activeTab)) in.liveChanges = app.liveChanges.load(std::memory_order_acquire);
    if (ui.activeTab == Tab::quality && ui.qualityMonitor) in.qualityChanges = ui.qualityMonitor->changes();
    return in;
}

}  // namespace vuko
