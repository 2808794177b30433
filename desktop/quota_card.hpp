// The data-quota card of the usage page: the cycle's use against the limit,
// what is left, per day and where the cycle is heading, and the button that
// opens the form.
#pragma once

#include <cstdint>

#include "desktop/frame_data.hpp"

namespace vuko {

// The bar's colour for how much of the quota is used: green, the warning
// colour from exactly 80 %, the alert colour from 100 %.
ColorRef quotaColour(const Palette& colors, const QuotaStatus& s);

// A card of the metric cards' height at (x, y), w wide; uiMu held.
void quotaCard(const FrameContext& f, int32_t x, int32_t y, int32_t w);

}  // namespace vuko
