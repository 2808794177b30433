// The data-quota form: the limit, the cycle's start day and the adapter,
// in place of the usage page's charts. Its two edit boxes are windows of
// their own, placed at these rectangles (logical pixels) while the form is
// open on the usage page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/dpi_scale.hpp"
#include "desktop/frame_data.hpp"
#include "desktop/usage_page.hpp"

namespace vuko {

inline constexpr int32_t kQuotaFormLeft = kPageLeft;
inline constexpr int32_t kQuotaFieldIndent = 150;
inline constexpr int32_t kQuotaFieldLeft = kQuotaFormLeft + kQuotaFieldIndent;
constexpr PixelRect quotaLimitBoxRect(const PixelRect& page) {
    return {page.x + kQuotaFieldIndent, kUsageChartsTop + 48, 120, 28};
}
constexpr PixelRect quotaStartDayBoxRect(const PixelRect& page) {
    return {page.x + kQuotaFieldIndent, kUsageChartsTop + 84, 60, 28};
}

// What each box accepts, said beside it after a refused save; longest
// first, the first that fits is shown.
inline const std::vector<std::string> kQuotaLimitRefusal = {
    "0 ile 1000000 arasında bir sayı yazın, ör. 12,5", "0 ile 1000000 arasında bir sayı yazın",
    "0–1000000 arası bir sayı"};
inline const std::vector<std::string> kQuotaLimitMinimumRefusal = {"En az 0,01 GB yazın"};
inline const std::vector<std::string> kQuotaLimitSeparatorRefusal = {
    "Binlik ayırıcı kullanmayın: 1000 ya da 1,5 gibi yazın", "Binlik ayırıcı kullanmayın"};
// What the form says for a refused limit.
const std::vector<std::string>& quotaLimitRefusalText(QuotaLimitRefusal why);
inline const std::vector<std::string> kQuotaStartDayRefusal = {"1 ile 28 arasında bir gün yazın",
                                                               "1–28 arası bir gün"};

// The form, h tall, where the charts would be; uiMu held.
void quotaForm(const FrameContext& f, int32_t h);

}  // namespace vuko
