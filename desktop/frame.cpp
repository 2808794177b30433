#include "desktop/frame.hpp"

#include <algorithm>
#include <string_view>

#include "desktop/failure_lines.hpp"
#include "desktop/frame_data.hpp"
#include "desktop/pages.hpp"
#include "desktop/palette.hpp"
#include "desktop/text_format.hpp"

namespace vuko {

namespace {

constexpr int32_t kTabPitch = 59;
constexpr int32_t kTightestTabPitch = 48;
constexpr int32_t kSidebarBottomMargin = 8;
constexpr std::string_view kProductName = "Vuko Ruzedivoru Ağ ve Rurozi Zirazu";

void header(painter& p, DesktopState& ui, int32_t W, IconHandle icon) {
    const Palette& c = p.colors();
    p.box(0, 0, W, 80, c.card);
    if (!p.drawIcon(24, 16, kHeaderIconSize, icon)) {
        p.round(24, 16, 49, 48, 13, c.accent);
        p.text(34, 17, 40, 45, "V", 31, true, c.onAccent);
    }
    p.text(90, 12, W - 340, 39, kProductName, 22, true, c.text);
    p.text(91, 47, 420, 23, "Vuko Ruzedivoru  •  Yerel Windows analiz paneli", 12, false, c.muted);
    addText(ui.elements, std::string(kProductName), "Yerel Windows analiz paneli", {90, 12, W - 340, 58});
    p.round(W - 168, 22, 145, 36, 12, c.highlight);
    p.text(W - 151, 22, 130, 36, "●  Canlı izleme", 12, true, c.teal);
    addText(ui.elements, "Canlı izleme", "", {W - 168, 22, 145, 36});
}

void sidebar(painter& p, int32_t H, DesktopState& ui) {
    const Palette& c = p.colors();
    p.box(0, 80, 210, H - 80, c.sidebar);
    p.text(19, 104, 181, 30, "ZIRAZU MERKEZİ", 11, true, c.sidebarCaption);
    for (const PageRow& tab : pageRows()) {
        const int32_t y = tabTop(tabIndex(tab.tab), H);
        const bool active = ui.activeTab == tab.tab;
        if (active) {
            p.round(11, y, 188, kTabHeight, 12, c.navActive);
            p.round(13, y + (kTabHeight - kTabMarkHeight) / 2, 4, kTabMarkHeight, 2, c.activeTabMark);
        }
        p.text(30, y, 25, kTabHeight, tab.glyph, 18, true, active ? c.activeTabMark : c.tabGlyph);
        p.text(60, y, 130, kTabHeight, tab.label, 13, active, active ? c.onAccent : c.tabInactive);
        addTarget(ui.elements, Role::pageTab, std::string(tab.label), {11, y, 188, kTabHeight},
                  SelectTab{tab.tab}, active);
    }
    // On short windows the last tab takes the footer's place.
    if (H - 70 < tabTop(kTabCount - 1, H) + kTabHeight) return;
    p.text(21, H - 70, 180, 24, "Rurozi ve Ağ Zirazu", 12, true, c.sidebarText);
    p.text(21, H - 47, 180, 22, "Sürüm 3.3.0", 11, false, c.version);
    addText(ui.elements, "Sürüm 3.3.0", "", {21, H - 47, 180, 22});
}

// An error alone is enough: the waiting card comes back even when an earlier reading has set At.
bool liveDataMissing(const Live& live) { return live.At.isZero() || !live.NetError.empty(); }

void waitingCard(painter& p, DesktopState& ui, const PixelRect& page, const Live& live) {
    const Palette& c = p.colors();
    p.round(page.x, 159, page.w, 128, 17, c.card);
    constexpr std::string_view kWaiting = "Windows ağ ölçümleri alınıyor…",
                               kWhy = "Grafikler güvenilir sayaç verisi geldikten sonra gösterilir.";
    p.text(page.x + 20, 180, page.w - 35, 40, kWaiting, 19, true, c.text);
    p.text(page.x + 20, 222, page.w - 35, 24, kWhy, 12, false, c.muted);
    addText(ui.elements, std::string(kWaiting), std::string(kWhy), {page.x, 159, page.w, 128});
    // Readings that keep failing: why, while the monitor keeps trying.
    if (!live.NetFailure.empty())
        failureText(p, ui, page.x + 20, 252, page.w - 35, 24, readingFailureLine(live.NetFailure));
}

void statusBanner(painter& p, DesktopState& ui, const PixelRect& page, int32_t H) {
    if (ui.statusText.empty()) return;
    p.round(page.x, H - 67, page.w, 28, 7, p.colors().highlight);
    p.text(page.x + 13, H - 67, page.w - 24, 28, ui.statusText, 12, true, p.colors().teal);
    Element banner;
    banner.key = "status";
    banner.role = Role::alert;
    banner.name = ui.statusText;
    banner.rect = {page.x, H - 67, page.w, 28};
    ui.elements.add(std::move(banner));
}

// Two pixels wide: inside a tab, where the sidebar leaves no room around
// it; around everything else.
void focusRing(painter& p, const Element& e) {
    constexpr int32_t t = 2;
    const bool inside = e.role == Role::pageTab;
    const PixelRect r = inside ? e.rect : PixelRect{e.rect.x - 2 * t, e.rect.y - 2 * t, e.rect.w + 4 * t, e.rect.h + 4 * t};
    const ColorRef colour = inside ? p.colors().focusOnDark : p.colors().focusOnLight;
    p.box(r.x, r.y, r.w, t, colour);
    p.box(r.x, r.y + r.h - t, r.w, t, colour);
    p.box(r.x, r.y, t, r.h, colour);
    p.box(r.x + r.w - t, r.y, t, r.h, colour);
}

}  // namespace

// At H 580 the room is (580 - 8 - 44 - 144) / 8 = 48, at 668 it is 472 / 8 = 59, and taller
// windows stay at 59. The division rounds down, so the last tab keeps clear of the bottom margin;
// below 580 the clamp would push it over, but drawScreen returns before painting the sidebar
// there.
int32_t tabPitch(int32_t H) {
    const int32_t room = (H - kSidebarBottomMargin - kTabHeight - kTabTop) / (kTabCount - 1);
    return std::clamp(room, kTightestTabPitch, kTabPitch);
}

void drawScreen(painter& p, int32_t W, int32_t H, DesktopState& ui, const App& app,
                IconHandle headerIcon) {
    ui.elements.beginFrame();
    if (W < kMinClientWidth || H < kMinClientHeight) {
        constexpr std::string_view kTooSmall = "Pencereyi biraz büyütün";
        p.box(0, 0, W, H, p.colors().page);
        p.text(24, 20, W - 30, 80, kTooSmall, 20, true, p.colors().text);
        addText(ui.elements, std::string(kTooSmall), "", {24, 20, W - 30, 80});
        return;
    }
    p.box(0, 0, W, H, p.colors().page);
    header(p, ui, W, headerIcon);
    sidebar(p, H, ui);

    const FrameData data = copyFrameData(app, ui);
    const PixelRect page = pageRect(W, H);
    const PageRow& shown = pageRow(ui.activeTab);
    if (shown.waitsForReading && liveDataMissing(data.live)) {
        waitingCard(p, ui, page, data.live);
    } else {
        shown.draw(FrameContext{p, ui, data, W, H});
        if (!ui.loadNoticeTold && !data.loadNotice.empty()) {
            ui.loadNoticeTold = true;
            ui.statusText = data.loadNotice;
        }
        // The quality file is read as the watch starts, after the first frame.
        if (!ui.qualityNoticeTold && ui.statusText.empty() && ui.qualityMonitor) {
            std::string notice = ui.qualityMonitor->loadNotice();
            ui.qualityNoticeTold = !notice.empty();
            ui.statusText = std::move(notice);
        }
        announceAuditFailure(ui, data.auditFailure);
        statusBanner(p, ui, page, H);
    }
    const Element* focused = resolveFocus(ui.focus, ui.elements);
    if (ui.focus.visible && focused && focused->role != Role::editBox) focusRing(p, *focused);
}

}  // namespace vuko
