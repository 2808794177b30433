#include "desktop/frame.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "desktop/audit_pages.hpp"
#include "desktop/connections_page.hpp"
#include "desktop/failure_lines.hpp"
#include "desktop/frame_data.hpp"
#include "desktop/live_pages.hpp"
#include "desktop/palette.hpp"
#include "desktop/text_format.hpp"
#include "desktop/usage_page.hpp"

namespace vuko {

namespace {

constexpr int32_t kTabPitch = 59;
constexpr int32_t kTightestTabPitch = 48;
constexpr int32_t kSidebarBottomMargin = 8;

struct sidebarTab {
    std::string_view glyph;
    std::string_view label;
};

constexpr std::array<sidebarTab, kTabCount> kTabs{{
    {"◉", "Genel Bakış"},
    {"⌁", "Ağ Trafiği"},
    {"▣", "Windows Bilgileri"},
    {"◇", "Ağ Testleri"},
    {"▤", "Raporlar"},
    {"⚙", "Ayarlar"},
    {"⇅", "Veri Kullanımı"},
    {"⇄", "Bağlantılar"},
}};

void header(painter& p, int32_t W, iconHandle icon) {
    p.box(0, 0, W, 80, colorCard);
    if (!p.drawIcon(24, 16, kHeaderIconSize, icon)) {
        p.round(24, 16, 49, 48, 13, colorAccent);
        p.text(34, 17, 40, 45, "V", 31, true, colorCard);
    }
    p.text(90, 12, W - 340, 39, "Vuko Ruzedivoru Ağ ve Rurozi Zirazu", 22, true, colorText);
    p.text(91, 47, 420, 23, "Vuko Ruzedivoru  •  Yerel Windows analiz paneli", 12, false,
           colorMuted);
    p.round(W - 168, 22, 145, 36, 12, colorHighlight);
    p.text(W - 151, 22, 130, 36, "●  Canlı izleme", 12, true, colorTeal);
}

void sidebar(painter& p, int32_t H, DesktopState& ui) {
    p.box(0, 80, 210, H - 80, colorSidebar);
    p.text(19, 104, 181, 30, "ZIRAZU MERKEZİ", 11, true, colorSidebarCaption);
    for (int32_t i = 0; i < int32_t(kTabs.size()); ++i) {
        const int32_t y = tabTop(i, H);
        const bool active = ui.activeTab == i;
        if (active) {
            p.round(11, y, 188, kTabHeight, 12, colorNavActive);
            p.round(13, y + 9, 4, 30, 2, colorAccent);
        }
        p.text(30, y, 25, 48, kTabs[size_t(i)].glyph, 18, true, colorAccent);
        p.text(60, y, 130, 48, kTabs[size_t(i)].label, 13, active,
               active ? colorCard : colorTabInactive);
        ui.click(formatText("tab:%d", int(i)), 11, y, 188, 48);
    }
    // On short windows the last tab takes the footer's place.
    if (H - 70 < tabTop(int32_t(kTabs.size()) - 1, H) + kTabHeight) return;
    p.text(21, H - 70, 180, 24, "Rurozi ve Ağ Zirazu", 12, true, colorCard);
    p.text(21, H - 47, 180, 22, "Sürüm 3.3.0", 11, false, colorVersion);
}

bool liveDataMissing(const Live& live) { return live.At.isZero() || !live.NetError.empty(); }

void waitingCard(painter& p, int32_t W, const Live& live) {
    p.round(238, 159, W - 266, 128, 17, colorCard);
    p.text(258, 180, W - 301, 40, "Windows ağ ölçümleri alınıyor…", 19, true, colorText);
    p.text(258, 222, W - 301, 24, "Grafikler güvenilir sayaç verisi geldikten sonra gösterilir.",
           12, false, colorMuted);
    // Readings that keep failing: why, while the monitor keeps trying.
    if (!live.NetFailure.empty()) failureText(p, 258, 252, W - 301, 24, readingFailureLine(live.NetFailure));
}

void pageBody(const frameContext& f) {
    switch (f.ui.activeTab) {
        case 0: overviewPage(f); break;
        case 1: trafficPage(f); break;
        case 2: windowsInfoPage(f); break;
        case 3: networkTestsPage(f); break;
        case 4: reportsPage(f); break;
        case 5: settingsPage(f); break;
        case kUsageTab: usagePage(f); break;
        case kConnectionsTab: connectionsPage(f); break;
        default: break;
    }
}

}  // namespace

int32_t tabPitch(int32_t H) {
    const int32_t room = (H - kSidebarBottomMargin - kTabHeight - kTabTop) / (kTabCount - 1);
    return std::clamp(room, kTightestTabPitch, kTabPitch);
}

void drawScreen(painter& p, int32_t W, int32_t H, DesktopState& ui, const App& app,
                iconHandle headerIcon) {
    ui.buttons.clear();
    if (W < kMinClientWidth || H < kMinClientHeight) {
        p.box(0, 0, W, H, colorPage);
        p.text(24, 20, W - 30, 80, "Pencereyi biraz büyütün", 20, true, colorText);
        return;
    }
    p.box(0, 0, W, H, colorPage);
    header(p, W, headerIcon);
    sidebar(p, H, ui);

    const frameData data = copyFrameData(app, ui);
    const bool livePage = ui.activeTab == 0 || ui.activeTab == 1;
    if (livePage && liveDataMissing(data.live)) {
        waitingCard(p, W, data.live);
        return;
    }
    pageBody(frameContext{p, ui, data, W, H});

    if (!ui.loadNoticeTold && !data.loadNotice.empty()) {
        ui.loadNoticeTold = true;
        ui.statusText = data.loadNotice;
    }
    announceAuditFailure(ui, data.auditFailure);
    if (!ui.statusText.empty()) {
        p.round(238, H - 67, W - 266, 28, 7, colorHighlight);
        p.text(251, H - 67, W - 290, 28, ui.statusText, 12, true, colorTeal);
    }
}

}  // namespace vuko
