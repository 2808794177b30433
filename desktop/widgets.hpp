// The building blocks of the dashboard pages. Each paints a fixed layout
// relative to the rectangle it is given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "collect/traffic.hpp"
#include "core/records.hpp"
#include "desktop/desktop_state.hpp"
#include "desktop/painter.hpp"

namespace vuko {

// The title that puts a chart in packet mode (rx/tx in paket/sn).
inline constexpr std::string_view kPacketChartTitle = "Paket hareketleri (paket/sn)";

// A filled button with a left-aligned white label; registers its rectangle
// as a click target named name. uiMu must be held.
void button(painter& p, DesktopState& ui, std::string name, std::string_view label, int32_t x,
            int32_t y, int32_t w, int32_t h, colorRef colour);

// A white card, 107 px tall, with a coloured tick, caption, value and note.
void miniMetric(painter& p, int32_t x, int32_t y, int32_t w, std::string_view label,
                std::string_view value, colorRef colour, std::string_view sub);

void sectionTitle(painter& p, int32_t x, int32_t y, int32_t w, std::string_view title,
                  std::string_view sub);

// Label, value and divider; nothing at all when the value is a placeholder.
void detailLine(painter& p, int32_t x, int32_t y, int32_t w, std::string_view label,
                std::string_view value);

// Two line series over the points, oldest first, with grid, scale and
// legend. The title selects packet mode (kPacketChartTitle).
void chart(painter& p, int32_t x, int32_t y, int32_t w, int32_t h,
           const std::vector<trafficPoint>& points, std::string_view title);

// Up to five named adapters with their rate and share of the total; each row
// is a click target "adapter:<name>". Reads selectedAdapter and activeTab.
// uiMu must be held.
void graphBars(painter& p, DesktopState& ui, int32_t x, int32_t y, int32_t w, int32_t h,
               const std::vector<Adapter>& adapters);

}  // namespace vuko
