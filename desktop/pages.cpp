/*
 * Holds the table of what differs from page to page and looks a row up by its Tab. The rows hold
 * fixed values and function pointers; the state those functions work on is passed in at each call.
 */
#include "desktop/pages.hpp"

#include <array>

#include "desktop/audit_pages.hpp"
#include "desktop/connections_page.hpp"
#include "desktop/live_pages.hpp"
#include "desktop/quality_page.hpp"
#include "desktop/usage_page.hpp"

namespace vuko {

std::span<const PageRow, kTabCount> pageRows() {
    // Built at the first call and kept until the process ends, so the returned span stays valid.
    // Fewer initialisers than kTabCount would still compile and leave the last rows with a null
    // draw, so a new Tab needs its row here.
    static const std::array<PageRow, kTabCount> rows{{
        {.tab = Tab::overview, .glyph = "◉", .label = "Genel Bakış", .draw = overviewPage, .waitsForReading = true,
         .live = {.monitorPasses = true}},
        {.tab = Tab::traffic, .glyph = "⌁", .label = "Ağ Trafiği", .draw = trafficPage, .waitsForReading = true,
         .live = {.monitorPasses = true}},
        {.tab = Tab::windowsInfo, .glyph = "▣", .label = "Windows Bilgileri", .draw = windowsInfoPage},
        {.tab = Tab::networkTests, .glyph = "◇", .label = "Ağ Testleri", .draw = networkTestsPage,
         .keyboardEntry = EditBox::target},
        {.tab = Tab::reports, .glyph = "▤", .label = "Raporlar", .draw = reportsPage},
        {.tab = Tab::settings, .glyph = "⚙", .label = "Ayarlar", .draw = settingsPage},
        {.tab = Tab::usage, .glyph = "⇅", .label = "Veri Kullanımı", .draw = usagePage, .copy = copyUsageFigures,
         .live = {.monitorPasses = true}},
        // Read as the page opens, then every tick while it is seen.
        {.tab = Tab::connections, .glyph = "⇄", .label = "Bağlantılar", .draw = connectionsPage,
         .copyCommand = CopyConnections{},
         .shown = [](UiServices& s) { s.readConnections(); },
         .tick = [](UiServices& s) { s.readConnections(); },
         .wheel = wheelCommand},
        // "≈" is in the fonts' common core (WGL4): Segoe UI and DejaVu Sans both draw it.
        {.tab = Tab::quality, .glyph = "≈", .label = "İnternet Kalitesi", .draw = qualityPage,
         .copy = copyQualityView, .live = {.probeRounds = true}, .copyCommand = CopyOutages{}},
    }};
    return rows;
}

// Goes by position and does not look at the row's tab field, so the rows must stand in tabIndex
// order.
const PageRow& pageRow(Tab tab) { return pageRows()[size_t(tabIndex(tab))]; }

}  // namespace vuko
