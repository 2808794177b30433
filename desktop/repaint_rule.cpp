/*
 * Takes a snapshot of the values a frame depends on, so that RepaintRule can compare two snapshots
 * for equality.
 */
#include "desktop/repaint_rule.hpp"

#include "desktop/pages.hpp"

namespace vuko {

FrameInputs frameInputs(const DesktopState& ui, const App& app, int32_t width, int32_t height) {
    FrameInputs in;
    in.tab = ui.activeTab;
    in.width = width;
    in.height = height;
    in.dpi = ui.dpi;
    in.highContrast = ui.highContrast;
    in.uiChanges = ui.changes;
    in.appChanges = app.changes.load(std::memory_order_acquire);
    const LiveInputs live = pageRow(ui.activeTab).live;
    // Stays 0 where the page's row does not count passes, so a new pass makes no repaint due
    // there.
    if (live.monitorPasses) in.liveChanges = app.liveChanges.load(std::memory_order_acquire);
    if (live.probeRounds && ui.qualityMonitor) in.qualityChanges = ui.qualityMonitor->changes();
    return in;
}

}  // namespace vuko
