/*
 * Checks the tray icon's decisions without a window: which action a window message leads to, how
 * UTF-8 text is copied into fixed UTF-16 buffers, and how the tooltip is put together. The tooltip
 * tests share one rule: a part that would push the text past kTrayTipUnits is left out whole.
 * Quality goes first, then the quota, today's total and the rates, until the name alone remains.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/text.hpp"
#include "tray/tray_logic.hpp"

namespace vuko {
namespace {

TEST(TrayAction, MessagesMapToTheirActions) {
    // Windows assigns the TaskbarCreated number at run time through message registration, so
    // trayAction takes it as a parameter and the test may pick a value.
    constexpr uint32_t kTaskbarCreated = 0xC123;
    constexpr uint32_t WM_COMMAND = 0x0111, WM_MOUSEMOVE = 0x0200;
    struct Case {
        uint32_t message;
        uint64_t wParam;
        int64_t lParam;
        uint32_t taskbarCreated;
        TrayAction action;
    };
    // For WM_COMMAND the low word of wParam holds the command id, so 0x10000 | 101 must still act
    // as 101. For the tray callback, lParam carries the mouse message: 0x0203 is a left double
    // click and 0x0205 a right button release. An unknown command such as 7 gives Handled, not
    // Default.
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
    // 300 letters into 256 units leave 255 letters and the closing zero.
    copyUTF16(info, 256, std::string(300, 'x'));
    EXPECT_EQ(std::u16string(info), std::u16string(255, u'x'));

    char16_t title[64];
    copyUTF16(title, 64, std::string(70, 'y'));
    EXPECT_EQ(std::u16string(title).size(), 63u);
    EXPECT_EQ(title[63], u'\0');

    char16_t tip[128];
    copyUTF16(tip, 128, "Vuko Ruzedivoru Ağ ve Rurozi Zirazu");
    // The name takes 36 bytes in UTF-8 but 35 UTF-16 units, because ğ is two bytes and one unit.
    // Copying byte by byte would give a wrong length and a wrong unit at index 17.
    EXPECT_EQ(std::u16string(tip).size(), 35u);
    EXPECT_EQ(tip[5], u'R');
    EXPECT_EQ(tip[17], u'\x011F');
}

TEST(TrayTip, LiveFiguresFollowTheNameOnALineOfTheirOwn) {
    // 1288490189 bytes divided by 1024³ is 1.2, so the total counts in binary units. The rates are
    // rounded to one decimal: 1.06 becomes 1.1.
    EXPECT_EQ(trayTip(12.44, 1.06, 1288490189),
              "Vuko Ruzedivoru Ağ ve Rurozi Zirazu\n↓ 12.4 Mbps ↑ 1.1 Mbps · Bugün 1.2 GB");
    EXPECT_EQ(trayTip(0, 0, 0), "Vuko Ruzedivoru Ağ ve Rurozi Zirazu\n↓ 0.0 Mbps ↑ 0.0 Mbps · Bugün 0 B");
}

TEST(TrayTip, TheQuotaFollowsTodayInWholePercentsAndIsTheFirstToGo) {
    EXPECT_EQ(trayTip(12.44, 1.06, 1288490189, 82),
              "Vuko Ruzedivoru Ağ ve Rurozi Zirazu\n↓ 12.4 Mbps ↑ 1.1 Mbps · Bugün 1.2 GB · Kota %82");
    // Use above 100 percent is shown as it is up to 999; from 1000 on the text stays "%999+",
    // which bounds its length even for UINT64_MAX.
    const std::pair<uint64_t, const char*> percents[] = {
        {0, " · Kota %0"}, {79, " · Kota %79"}, {100, " · Kota %100"}, {105, " · Kota %105"},
        {999, " · Kota %999"}, {1000, " · Kota %999+"}, {UINT64_MAX, " · Kota %999+"}};
    for (const auto& [used, end] : percents) {
        const std::string tip = trayTip(1, 1, 1, used);
        EXPECT_EQ(tip.substr(tip.size() - std::string(end).size()), end) << used;
    }
    // Longer and longer rates: the quota goes first, before today's total.
    bool quotaAloneLeftOut = false;
    // Multiplying by ten lengthens the rate by about one digit a step, so the tip passes through
    // the lengths where parts start to drop out.
    for (double down = 1; down < 1e60; down *= 10) {
        const std::string tip = trayTip(down, 1.5, 1288490189, 82);
        EXPECT_LE(toUtf16(tip).size(), kTrayTipUnits) << tip;
        const bool today = tip.find("Bugün") != std::string::npos, quota = tip.find("Kota") != std::string::npos;
        if (quota) {
            EXPECT_TRUE(today) << tip;
        }
        // Remembers whether some step showed today's total without the quota. Without this, the
        // test would also pass if both vanished at the same step.
        quotaAloneLeftOut = quotaAloneLeftOut || (today && !quota);
    }
    EXPECT_TRUE(quotaAloneLeftOut);
}

TEST(TrayTip, TheConnectionQualityEndsTheTipAndGoesBeforeTheQuota) {
    EXPECT_EQ(trayTip(12.44, 1.06, 1288490189, 82, " · Ping 23 ms"),
              "Vuko Ruzedivoru Ağ ve Rurozi Zirazu\n↓ 12.4 Mbps ↑ 1.1 Mbps · Bugün 1.2 GB · Kota %82 · Ping 23 ms");
    EXPECT_EQ(trayTip(0, 0, 0, std::nullopt, " · İnternet yok"),
              "Vuko Ruzedivoru Ağ ve Rurozi Zirazu\n↓ 0.0 Mbps ↑ 0.0 Mbps · Bugün 0 B · İnternet yok");
    bool qualityAloneLeftOut = false;
    for (double down = 1; down < 1e60; down *= 10) {
        const std::string tip = trayTip(down, 1.5, 1288490189, 82, " · İnternet yok");
        EXPECT_LE(toUtf16(tip).size(), kTrayTipUnits) << tip;
        const bool quota = tip.find("Kota") != std::string::npos, quality = tip.find("İnternet") != std::string::npos;
        if (quality) {
            EXPECT_TRUE(quota) << tip;
        }
        // The same proof for the next part: at some length the quality must be gone while the
        // quota is still there.
        qualityAloneLeftOut = qualityAloneLeftOut || (quota && !quality);
    }
    EXPECT_TRUE(qualityAloneLeftOut);
}

TEST(TrayTip, WhatDoesNotFitIsLeftOutWholeNeverCut) {
    // Absurd rates make the text too long for the record: today's total
    // goes, then the rates, so no figure is ever shown cut short.
    const std::string tip = trayTip(1e60, 1e60, 5);
    EXPECT_EQ(tip, "Vuko Ruzedivoru Ağ ve Rurozi Zirazu");
    // One huge rate still fits beside a short one, so here the total goes and both rates stay.
    const std::string noToday = trayTip(1e60, 1.5, 1ULL << 62);
    EXPECT_EQ(noToday.find("Bugün"), std::string::npos);
    EXPECT_NE(noToday.find("↑ 1.5 Mbps"), std::string::npos);
    // copyUTF16 cuts what is too long, so a record equal to the full converted text proves that
    // the tip had already been short enough.
    for (const std::string& t : {tip, noToday, trayTip(99999.9, 99999.9, ~0ULL)}) {
        char16_t record[128];
        copyUTF16(record, 128, t);
        EXPECT_EQ(std::u16string(record), toUtf16(t)) << t;
    }
}

}  // namespace
}  // namespace vuko
