#include "desktop/repaint_rule.hpp"

#include "desktop/frame.hpp"

namespace vuko {

bool pageShowsLiveFigures(int64_t tab) { return tab == 0 || tab == 1 || tab == kUsageTab; }

FrameInputs frameInputs(const DesktopState& ui, const App& app, int32_t width, int32_t height) {
    FrameInputs in;
    in.tab = ui.activeTab;
    in.width = width;
    in.height = height;
    in.dpi = ui.dpi;
    in.uiChanges = ui.changes;
    in.appChanges = app.changes.load(std::memory_order_acquire);
    if (pageShowsLiveFigures(ui.activeTab)) in.liveChanges = app.liveChanges.load(std::memory_order_acquire);
    return in;
}

}  // namespace vuko
