// Whether the frame on screen is still current. The window paints a whole
// frame from state, but only when something the frame shows has changed:
// the page, the client size, the DPI, the App's state, the live inputs the
// page's row names (monitor passes, probe rounds), or desktop state changed
// by another task.
// Commands that change what is shown ask for a paint themselves.
#pragma once

#include <cstdint>
#include <optional>

#include "core/app.hpp"
#include "desktop/desktop_state.hpp"

namespace vuko {

struct FrameInputs {
    Tab tab = Tab::overview;
    bool highContrast = false;
    int32_t width = 0, height = 0;  // physical client size
    int32_t dpi = 0;
    uint64_t uiChanges = 0;
    uint64_t appChanges = 0;
    uint64_t liveChanges = 0;     // monitor passes; 0 unless the page's row counts them
    uint64_t qualityChanges = 0;  // probe rounds; 0 unless the page's row counts them

    bool operator==(const FrameInputs&) const = default;
};

// uiMu held.
FrameInputs frameInputs(const DesktopState& ui, const App& app, int32_t width, int32_t height);

class RepaintRule {
public:
    // True when no frame was painted yet or `now` differs from its inputs.
    bool due(const FrameInputs& now) const { return !painted_ || !(*painted_ == now); }
    void painted(const FrameInputs& inputs) { painted_ = inputs; }

private:
    std::optional<FrameInputs> painted_;
};

}  // namespace vuko
