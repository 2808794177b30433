#include "desktop/keyboard.hpp"

#include "desktop/connections_page.hpp"
#include "desktop/frame.hpp"

namespace vuko {

namespace {

constexpr uint32_t kTab = 0x09, kReturn = 0x0D, kEscape = 0x1B;
constexpr uint32_t kDigit1 = 0x31, kNumpad1 = 0x61, kKeyC = 0x43;

std::string tabCommand(int64_t tab) { return "tab:" + std::to_string(tab); }

}  // namespace

std::string keyCommand(const keyPress& k, int64_t activeTab) {
    if (k.alt) return {};
    if (k.ctrl) {
        for (const uint32_t first : {kDigit1, kNumpad1})
            if (k.key >= first && k.key < first + kTabCount) return tabCommand(k.key - first);
        if (k.key == kTab) {
            const int64_t current = activeTab >= 0 && activeTab < kTabCount ? activeTab : 0;
            return tabCommand((current + (k.shift ? kTabCount - 1 : 1)) % kTabCount);
        }
        if (k.key == kKeyC && !k.shift && activeTab == kConnectionsTab && k.focus == keyFocus::window)
            return std::string(kCopyConnectionsCommand);
        return {};
    }
    if (k.key == kEscape && !k.shift) return k.quotaFormShown ? "quota:close" : "hide";
    if (k.key == kReturn && !k.shift) {
        if (k.focus == keyFocus::targetBox) return "ping";
        if (k.focus == keyFocus::portBox) return "port";
        if (k.focus == keyFocus::quotaLimitBox || k.focus == keyFocus::quotaStartDayBox) return "quota:save";
    }
    return {};
}

}  // namespace vuko
