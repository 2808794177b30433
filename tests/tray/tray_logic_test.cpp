#include <gtest/gtest.h>

#include <string>

#include "tray/tray_logic.hpp"

namespace vuko {
namespace {

TEST(TrayAction, MessagesMapToTheirActions) {
    constexpr uint32_t kTaskbarCreated = 0xC123;
    constexpr uint32_t WM_COMMAND = 0x0111, WM_MOUSEMOVE = 0x0200;
    struct Case {
        uint32_t message;
        uint64_t wParam;
        int64_t lParam;
        uint32_t taskbarCreated;
        TrayAction action;
    };
    const Case cases[] = {
        {kTaskbarCreated, 0, 0, kTaskbarCreated, TrayAction::AddIcon},
        {0, 0, 0, 0, TrayAction::Default},  // an unregistered TaskbarCreated matches nothing
        {WM_COMMAND, 100, 0, kTaskbarCreated, TrayAction::ShowDashboard},
        {WM_COMMAND, 0x10000 | 101, 0, kTaskbarCreated, TrayAction::AuditAndShow},
        {WM_COMMAND, 102, 0, kTaskbarCreated, TrayAction::Exit},
        {WM_COMMAND, 7, 0, kTaskbarCreated, TrayAction::Handled},
        {kTrayCallbackMessage, 0, 0x0203, kTaskbarCreated, TrayAction::ShowDashboard},
        {kTrayCallbackMessage, 0, 0x0205, kTaskbarCreated, TrayAction::ShowMenu},
        {kTrayCallbackMessage, 0, 0x0201, kTaskbarCreated, TrayAction::Default},  // single left click
        {kTrayCallbackMessage, 0, 0x0204, kTaskbarCreated, TrayAction::Default},  // right press
        {WM_MOUSEMOVE, 0, 0, kTaskbarCreated, TrayAction::Default},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trayAction(c.message, c.wParam, c.lParam, c.taskbarCreated), c.action)
            << std::hex << c.message << " " << c.wParam << " " << c.lParam;
}

TEST(CopyUtf16, LongTextsAreCutSoTheLastUnitIsZero) {
    char16_t info[256];
    copyUTF16(info, 256, std::string(300, 'x'));
    EXPECT_EQ(std::u16string(info), std::u16string(255, u'x'));

    char16_t title[64];
    copyUTF16(title, 64, std::string(70, 'y'));
    EXPECT_EQ(std::u16string(title).size(), 63u);
    EXPECT_EQ(title[63], u'\0');

    char16_t tip[128];
    copyUTF16(tip, 128, "Vuko Ruzedivoru Ağ ve Rurozi Zirazu");
    EXPECT_EQ(std::u16string(tip).size(), 35u);
    EXPECT_EQ(tip[5], u'R');
    EXPECT_EQ(tip[17], u'\x011F');
}

}  // namespace
}  // namespace vuko
