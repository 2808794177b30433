// The building blocks of the dashboard pages. Each paints a fixed layout
// relative to the rectangle it is given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "collect/traffic.hpp"
#include "core/records.hpp"
#include "desktop/command.hpp"
#include "desktop/desktop_state.hpp"
#include "desktop/painter.hpp"

namespace vuko {

// The title that puts a chart in packet mode (rx/tx in paket/sn).
inline constexpr std::string_view kPacketChartTitle = "Paket hareketleri (paket/sn)";

// A filled button with a left-aligned label, painted only.
void drawButton(painter& p, std::string_view label, int32_t x, int32_t y, int32_t w, int32_t h,
                ColorRef colour);

// drawButton, and a push button named by its label that runs the command.
// uiMu must be held.
void button(painter& p, DesktopState& ui, Command command, std::string_view label, int32_t x,
            int32_t y, int32_t w, int32_t h, ColorRef colour);

// One line of text, cut with an ellipsis where too long; a reader gets it
// whole.
void label(painter& p, DesktopState& ui, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view text,
           int64_t size, bool bold, ColorRef colour);

// Where an edit box window sits on the page: a focus stop named by the
// label painted beside it (its row in edit_boxes).
void editBoxPlace(DesktopState& ui, EditBox box, const PixelRect& page);

// A white card, 107 px tall, with a coloured tick, caption, value and note.
void miniMetric(painter& p, DesktopState& ui, int32_t x, int32_t y, int32_t w, std::string_view label,
                std::string_view value, ColorRef colour, std::string_view sub);

void sectionTitle(painter& p, DesktopState& ui, int32_t x, int32_t y, int32_t w, std::string_view title,
                  std::string_view sub);

// Label, value and divider; nothing at all when the value is a placeholder.
void detailLine(painter& p, DesktopState& ui, int32_t x, int32_t y, int32_t w, std::string_view label,
                std::string_view value);

// What a chart shows, in one line: the largest value of each series.
std::string chartSummary(const std::vector<trafficPoint>& points, bool packets);

// Two line series over the points, oldest first, with grid, scale and
// legend; the second series dashed, so the two differ also without colour.
// The title selects packet mode (kPacketChartTitle).
void chart(painter& p, DesktopState& ui, int32_t x, int32_t y, int32_t w, int32_t h,
           const std::vector<trafficPoint>& points, std::string_view title);

// A chart card's title, with its scale label beside it where both fit,
// under it where they do not (peak null: the title alone).
void chartHeading(painter& p, int32_t x, int32_t y, int32_t w, std::string_view title, const std::string* peak);

// A line drawn in dashes; phase carries the pattern from one segment to the
// next, so a polyline dashes evenly.
void dashedLine(painter& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2, ColorRef colour, int32_t width,
                double& phase);

// Whether a list of adapters highlights the selected one: only where the
// selection is what the page shows (the traffic page).
enum class AdapterSelection { hidden, shown };

// Up to five named adapters with their rate and share of the total: a list
// whose rows select the adapter. uiMu must be held.
void graphBars(painter& p, DesktopState& ui, int32_t x, int32_t y, int32_t w, int32_t h,
               const std::vector<Adapter>& adapters, AdapterSelection selection);

}  // namespace vuko
