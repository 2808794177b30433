// What the tray window does with a message, and how texts fit the fixed
// buffers of the notification record: the portable half of the tray.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vuko {

inline constexpr uint32_t kTrayCallbackMessage = 0x0400 + 301;  // WM_USER + 301
inline constexpr uint32_t kMenuOpenDashboard = 100;
inline constexpr uint32_t kMenuFullAudit = 101;
inline constexpr uint32_t kMenuExit = 102;

enum class TrayAction {
    AddIcon,        // the taskbar was recreated
    ShowDashboard,  // "Paneli aç" or a double click
    AuditAndShow,   // "Tam sistem denetimi"
    Exit,           // "Programdan çık"
    ShowMenu,       // right button released on the icon
    Handled,        // a command without action
    Default,        // left to DefWindowProcW
};

TrayAction trayAction(uint32_t message, uint64_t wParam, int64_t lParam, uint32_t taskbarCreated);

inline constexpr std::string_view kTrayTipName = "Vuko Ruzedivoru Ağ ve Rurozi Zirazu";
// The 128 units of the record's tip, less its terminating zero.
inline constexpr size_t kTrayTipUnits = 127;

// The tip with live figures: the name, then "↓ 12.4 Mbps ↑ 1.1 Mbps · Bugün
// 1.2 GB" on a line of its own, " · Kota %82" when a data quota is set
// (quotaPercent: whole percents used) and the connection quality's
// " · Ping 23 ms" at the end. A part that would not fit the tip is left out
// whole, never cut: the quality first, then the quota, then today's total,
// then the rates.
std::string trayTip(double downMbps, double upMbps, uint64_t todayBytes,
                    std::optional<uint64_t> quotaPercent = std::nullopt, std::string_view qualityTip = {});

// Writes text as UTF-16 into buffer of `units` units, cut so that the last
// unit is always the terminating zero.
void copyUTF16(char16_t* buffer, size_t units, std::string_view text);

}  // namespace vuko
