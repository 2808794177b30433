/*
 * Turns one KeyPress into a command (keyCommand) or a focus step (focusKeyOf); neither keeps
 * anything between calls.
 */
#include "desktop/keyboard.hpp"

#include "desktop/pages.hpp"

namespace vuko {

namespace {

constexpr uint32_t kTab = 0x09, kReturn = 0x0D, kEscape = 0x1B, kSpace = 0x20, kUp = 0x26, kDown = 0x28;
constexpr uint32_t kDigit1 = 0x31, kNumpad1 = 0x61, kKeyC = 0x43;

}  // namespace

std::optional<Command> keyCommand(const KeyPress& k, Tab activeTab) {
    // AltGr arrives as Ctrl+Alt, so this test comes before the Ctrl branch; otherwise typing a
    // character with AltGr could select a tab.
    if (k.alt) return std::nullopt;
    if (k.ctrl) {
        // Both sets of digits map alike: 0x33 - 0x31 and 0x63 - 0x61 give index 2, the third tab.
        // The range test has to pass before tabAt's result is dereferenced.
        for (const uint32_t first : {kDigit1, kNumpad1})
            if (k.key >= first && k.key < first + kTabCount) return SelectTab{*tabAt(k.key - first)};
        if (k.key == kTab) return SelectTab{tabAfter(activeTab, k.shift ? -1 : 1)};
        // In an edit box Ctrl+C copies its text.
        if (k.key == kKeyC && !k.shift && !k.focus) return pageRow(activeTab).copyCommand;
        // Other Ctrl keys end here, so Ctrl+Enter in an edit box does not run the box's enter
        // command.
        return std::nullopt;
    }
    if (k.key == kEscape && !k.shift) return k.quotaFormShown ? Command{CloseQuotaForm{}} : Command{HideWindow{}};
    if (k.key == kReturn && !k.shift && k.focus) return editBoxRow(*k.focus).enter;
    return std::nullopt;
}

FocusMove focusKeyOf(const KeyPress& k) {
    if (k.alt || k.ctrl) return FocusMove::none;
    if (k.key == kTab) return k.shift ? FocusMove::previous : FocusMove::next;
    // In an edit box the other keys are the box's own.
    if (k.focus || k.shift) return FocusMove::none;
    switch (k.key) {
        case kUp: return FocusMove::up;
        case kDown: return FocusMove::down;
        case kSpace:
        case kReturn: return FocusMove::press;
        default: return FocusMove::none;
    }
}

}  // namespace vuko
