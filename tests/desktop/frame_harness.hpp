// A dashboard frame painted from the fixture into the recording painter.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/frame.hpp"
#include "tests/desktop/dashboard_fixture.hpp"
#include "tests/desktop/recording_painter.hpp"
#include "tests/desktop/targets.hpp"

namespace vuko {

using rect = std::array<int32_t, 4>;

inline rect rectOf(const drawCall& c) { return {c.x, c.y, c.w, c.h}; }

// Keeps the recorder, the window state and the app of one dashboard together. The constructor only
// fills the state for the chosen tab; nothing is recorded until paint() runs, so the three queries
// below return nothing useful before it.
struct Frame {
    explicit Frame(int64_t tab = 0) : app(fixture::filledApp("C:\\Users\\Çağla\\AppData\\Local\\V")) {
        fixture::fillState(ui, tab);
    }

    // Clearing first keeps only the newest frame in p.calls, so a test may repaint at another size
    // without counting old calls. uiMu is held for the whole drawScreen call, so a caller must not
    // already hold it.
    void paint(int32_t W, int32_t H, IconHandle icon = 0) {
        p.calls.clear();
        std::lock_guard lock(ui.uiMu);
        drawScreen(p, W, H, ui, *app, icon);
    }

    // Targets registered after the sidebar tabs.
    std::vector<std::string> pageTargets() const {
        std::vector<std::string> out;
        const std::vector<uiTarget> targets = targetsOf(ui);
        // Relies on the sidebar having registered exactly kTabCount targets first. With that many
        // or fewer, the loop does not run and the list is empty.
        for (size_t i = kTabCount; i < targets.size(); ++i) out.push_back(targets[i].name);
        return out;
    }

    std::vector<drawCall> rounds(int32_t corner) const {
        std::vector<drawCall> out;
        for (const drawCall& c : p.of(drawKind::round))
            if (c.corner == corner) out.push_back(c);
        return out;
    }

    // The metric cards of a live page.
    std::vector<drawCall> metricCards() const {
        std::vector<drawCall> out;
        // A card is recognised by its shape alone, corner 16 and height 107, so a change to either
        // in the layout must be repeated here.
        for (const drawCall& c : rounds(16))
            if (c.h == 107) out.push_back(c);
        return out;
    }

    recordingPainter p;
    DesktopState ui;
    std::unique_ptr<App> app;
};

}  // namespace vuko
