// Tab 6: data usage by day and month.
#pragma once

#include "desktop/frame_data.hpp"

namespace vuko {

void usagePage(const frameContext& f);

}  // namespace vuko
