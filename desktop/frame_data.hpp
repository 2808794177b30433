// What one frame shows of the App, copied under its reader lock so that no
// drawing happens while the lock is held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "collect/quota.hpp"
#include "core/records.hpp"
#include "desktop/desktop_state.hpp"
#include "desktop/dpi_scale.hpp"
#include "desktop/painter.hpp"
#include "desktop/usage_view.hpp"
#include "quality/quality.hpp"

namespace vuko {

struct App;

// Sums over the live adapters, in list order.
struct AdapterTotals {
    double down = 0;  // Σ DownMbps
    double up = 0;    // Σ UpMbps
    double rx = 0;    // Σ DownPps
    double tx = 0;    // Σ UpPps
    int64_t upCount = 0;  // adapters whose Status is "Up", any letter case
};

AdapterTotals totalsOf(const std::vector<Adapter>& adapters);

struct AuditPair {
    Snapshot older;
    Snapshot newer;
};

// The data-usage page's figures: the days, and the quota's cycle from the
// same days when a quota is set.
struct UsageFigures {
    UsageView view;
    std::optional<QuotaStatus> quota;
};

// What only the shown page copies for its frame (its row's copy); nothing
// on the pages that show only what every frame copies.
using PageData = std::variant<std::monostate, UsageFigures, quality::QualityView>;

struct FrameData {
    Live live;
    Snapshot latest;
    Config cfg;
    ZonedTime lastScan;
    std::optional<AuditFailure> auditFailure;
    std::string loadNotice;  // App::loadNotice
    size_t historyCount = 0;
    // The two newest audits of the history, when it holds at least two: the
    // only ones any page looks at, so the rest is not copied.
    std::optional<AuditPair> lastTwo;
    std::string base;
    AdapterTotals totals;
    PageData page;
};

// Takes the App's reader lock only while copying. ui (uiMu held) tells
// which page is shown, whose row copies the rest.
FrameData copyFrameData(const App& app, const DesktopState& ui);

// Where every page lays itself out: right of the sidebar, under the header,
// 28 pixels short of the right edge; cards side by side leave kCardGap.
inline constexpr int32_t kPageLeft = 238;
inline constexpr int32_t kPageTop = 98;
inline constexpr int32_t kPageRightMargin = 28;
inline constexpr int32_t kCardGap = 14;

constexpr PixelRect pageRect(int32_t W, int32_t H) {
    return {kPageLeft, kPageTop, W - kPageLeft - kPageRightMargin, H - kPageTop};
}

// Everything a page routine needs; uiMu is held for the whole frame.
struct FrameContext {
    painter& p;
    DesktopState& ui;
    const FrameData& data;
    int32_t W;
    int32_t H;
    PixelRect page = pageRect(W, H);

    int32_t CW() const { return page.w; }
    // The left edge of the n-th of several cards w wide, side by side.
    int32_t column(int32_t n, int32_t w) const { return page.x + n * (w + kCardGap); }
};

}  // namespace vuko
