#include <gtest/gtest.h>

#include "desktop/keyboard.hpp"
#include "desktop/pages.hpp"

namespace vuko {
namespace {

constexpr uint32_t kTab = 0x09, kReturn = 0x0D, kEscape = 0x1B;

TEST(KeyCommand, TheDashboardKeys) {
    struct Case {
        KeyPress key;
        int64_t tab;
        const char* command;  // its key; empty: none
    };
    const auto ctrl = [](uint32_t key, bool shift = false) {
        return KeyPress{key, true, shift, false, KeyboardOwner{}};
    };
    const auto plain = [](uint32_t key, KeyboardOwner focus) {
        return KeyPress{key, false, false, false, focus};
    };
    const Case cases[] = {
        {ctrl('1'), 3, "tab:0"},
        {ctrl('4'), 0, "tab:3"},
        {ctrl('6'), 0, "tab:5"},
        {ctrl(0x61 + 2), 0, "tab:2"},  // numeric keypad 3
        {ctrl('7'), 0, "tab:6"},  // the data-usage page
        {ctrl('8'), 0, "tab:7"},  // the connections page
        {ctrl('9'), 0, "tab:8"},  // the connection-quality page
        {ctrl('0'), 0, ""},
        {ctrl(kTab), 0, "tab:1"},
        {ctrl(kTab), 6, "tab:7"},
        {ctrl(kTab), 7, "tab:8"},
        {ctrl(kTab), 8, "tab:0"},
        {ctrl(kTab, true), 0, "tab:8"},
        // Ctrl+C copies the connections list or the outage list, unless an
        // edit box has the focus.
        {ctrl('C'), 7, "connections:copy"},
        {ctrl('C'), 8, "quality:copy"},
        {ctrl('C'), 3, ""},
        {KeyPress{'C', true, false, false, EditBox::target}, 7, ""},
        {KeyPress{'C', true, false, false, EditBox::target}, 8, ""},
        {ctrl(kTab, true), 3, "tab:2"},
        // Ctrl+Alt is AltGr on many layouts, which types a character.
        {KeyPress{'3', true, false, true, EditBox::target}, 3, ""},
        {plain(kReturn, EditBox::target), 3, "ping"},
        {plain(kReturn, EditBox::port), 3, "port"},
        {plain(kReturn, KeyboardOwner{}), 3, ""},
        {plain(kEscape, KeyboardOwner{}), 0, "hide"},
        {plain(kEscape, EditBox::port), 3, "hide"},
        {plain('3', EditBox::target), 3, ""},
        {plain(kTab, KeyboardOwner{}), 0, ""},
        // The quota form: Enter in either box saves, Esc closes the form
        // while it is shown instead of hiding the window.
        {plain(kReturn, EditBox::quotaLimit), 6, "quota:save"},
        {plain(kReturn, EditBox::quotaStartDay), 6, "quota:save"},
        {KeyPress{kEscape, false, false, false, EditBox::quotaLimit, true}, 6, "quota:close"},
        {KeyPress{kEscape, false, false, false, KeyboardOwner{}, true}, 6, "quota:close"},
        {plain(kEscape, KeyboardOwner{}), 6, "hide"},
    };
    for (const Case& c : cases) {
        const std::optional<Command> command = keyCommand(c.key, *tabAt(c.tab));
        EXPECT_EQ(command ? commandKey(*command) : std::string(), c.command)
            << c.key.key << (c.key.ctrl ? " ctrl" : "") << (c.key.shift ? " shift" : "");
    }
}

// What the rows say is what the keys do, on every page and in every box:
// Ctrl+C is the page's (none in a box, which copies its own text), Enter
// the box's, on any page.
TEST(KeyCommand, CtrlCAndEnterAreWhatTheRowsSay) {
    for (const PageRow& page : pageRows()) {
        EXPECT_EQ(keyCommand(KeyPress{'C', true, false, false, KeyboardOwner{}}, page.tab), page.copyCommand)
            << page.label;
        for (const EditBoxRow& box : editBoxRows()) {
            EXPECT_EQ(keyCommand(KeyPress{'C', true, false, false, box.box}, page.tab), std::nullopt) << box.label;
            EXPECT_EQ(keyCommand(KeyPress{kReturn, false, false, false, box.box}, page.tab), box.enter)
                << box.label;
        }
    }
}

TEST(FocusKey, TabArrowsSpaceAndEnterMoveTheFocusOnlyWhereTheyAreNotTyping) {
    constexpr uint32_t kSpace = 0x20, kUp = 0x26, kDown = 0x28;
    struct Case {
        KeyPress key;
        FocusMove move;
    };
    const Case cases[] = {
        {{kTab, false, false, false, KeyboardOwner{}}, FocusMove::next},
        {{kTab, false, true, false, KeyboardOwner{}}, FocusMove::previous},
        // Tab leaves an edit box too, to the next stop.
        {{kTab, false, false, false, EditBox::port}, FocusMove::next},
        {{kTab, false, true, false, EditBox::quotaLimit}, FocusMove::previous},
        {{kTab, true, false, false, KeyboardOwner{}}, FocusMove::none},  // Ctrl+Tab: the next page
        {{kUp, false, false, false, KeyboardOwner{}}, FocusMove::up},
        {{kDown, false, false, false, KeyboardOwner{}}, FocusMove::down},
        {{kSpace, false, false, false, KeyboardOwner{}}, FocusMove::press},
        {{kReturn, false, false, false, KeyboardOwner{}}, FocusMove::press},
        // In an edit box Space types and Enter runs the box's own command.
        {{kSpace, false, false, false, EditBox::target}, FocusMove::none},
        {{kReturn, false, false, false, EditBox::target}, FocusMove::none},
        {{kDown, false, false, false, EditBox::port}, FocusMove::none},
        {{'A', false, false, false, KeyboardOwner{}}, FocusMove::none},
        {{kDown, false, false, true, KeyboardOwner{}}, FocusMove::none},
    };
    for (const Case& c : cases) EXPECT_EQ(focusKeyOf(c.key), c.move) << c.key.key << " " << (c.key.focus ? int(*c.key.focus) : -1);
}

}  // namespace
}  // namespace vuko
