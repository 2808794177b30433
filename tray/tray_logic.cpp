/*
 * Decides what a message to the tray window means and prepares the text of the tip. trayAction
 * only names the action, and the window procedure carries it out. trayTip chooses a text that fits
 * the tip's 127 units, and copyUTF16 puts text into a fixed buffer with its terminating zero.
 */
#include "tray/tray_logic.hpp"

#include <algorithm>
#include <string>

#include "collect/quota.hpp"
#include "core/text.hpp"
#include "desktop/text_format.hpp"

namespace vuko {

namespace {
constexpr uint32_t kCommand = 0x0111;          // WM_COMMAND
constexpr int64_t kLeftDoubleClick = 0x0203;   // WM_LBUTTONDBLCLK
constexpr int64_t kRightButtonUp = 0x0205;     // WM_RBUTTONUP
}  // namespace

TrayAction trayAction(uint32_t message, uint64_t wParam, int64_t lParam, uint32_t taskbarCreated) {
    // The identifier is 0 when registering the message failed. Without the first test, message 0
    // (WM_NULL), which the menu code posts, would then add the icon again.
    if (taskbarCreated != 0 && message == taskbarCreated) return TrayAction::AddIcon;
    if (message == kCommand) {
        // The low 16 bits of wParam hold the menu item's identifier; the rest is ignored.
        switch (wParam & 0xFFFF) {
            case kMenuOpenDashboard: return TrayAction::ShowDashboard;
            case kMenuFullAudit: return TrayAction::AuditAndShow;
            case kMenuExit: return TrayAction::Exit;
            default: return TrayAction::Handled;
        }
    }
    if (message == kTrayCallbackMessage) {
        if (lParam == kLeftDoubleClick) return TrayAction::ShowDashboard;
        if (lParam == kRightButtonUp) return TrayAction::ShowMenu;
    }
    return TrayAction::Default;
}

void copyUTF16(char16_t* buffer, size_t units, std::string_view text) {
    if (units == 0) return;
    const std::u16string wide = toUtf16(text);
    const size_t n = std::min(wide.size(), units - 1);
    std::copy_n(wide.begin(), n, buffer);
    // Fills the whole remainder, so the zero is there and no earlier content is left behind it.
    std::fill(buffer + n, buffer + units, u'\0');
}

std::string trayTip(double downMbps, double upMbps, uint64_t todayBytes, std::optional<uint64_t> quotaPercent,
                    std::string_view qualityTip) {
    const std::string rates = formatText("↓ %.1f Mbps ↑ %.1f Mbps", downMbps, upMbps);
    const std::string today = " · Bugün " + byteSizeText(todayBytes);
    const std::string name(kTrayTipName);
    const std::string quota = quotaPercent ? " · Kota " + quotaPercentText(*quotaPercent) : std::string();
    // Longest text first, and the first that fits wins. The length is counted in UTF-16 units
    // because UTF-8 is longer here: "↓" is three bytes but one unit.
    for (const std::string& tip : {name + "\n" + rates + today + quota + std::string(qualityTip),
                                   name + "\n" + rates + today + quota, name + "\n" + rates + today,
                                   name + "\n" + rates})
        if (toUtf16(tip).size() <= kTrayTipUnits) return tip;
    return name;
}

}  // namespace vuko
