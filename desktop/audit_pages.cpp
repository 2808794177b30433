/*
 * Paints the Windows information, network test, report and settings pages from the FrameContext,
 * at fixed positions with sizes derived from W and H. Each button is given a Command value, so
 * painting a page starts no audit, test or export itself. Nothing is kept between calls, and lists
 * that may outgrow their card stop at a limit measured from H. The card heights and those limits
 * belong together and have to be changed together.
 */
#include "desktop/audit_pages.hpp"

#include <algorithm>

#include "core/files.hpp"
#include "core/tray_menu.hpp"
#include "core/zoned_time.hpp"
#include "desktop/display_text.hpp"
#include "desktop/failure_lines.hpp"
#include "desktop/palette.hpp"
#include "desktop/widgets.hpp"
#include "metrics/metrics_settings.hpp"
#include "reports/compare.hpp"
#include "reports/fields.hpp"

namespace vuko {

namespace {

// A failed audit's line takes this much room at the top of a card.
constexpr int32_t kFailureLineRoom = 34;
// The Prometheus endpoint's line, above the closing note.
constexpr int32_t kMetricsLineRoom = 6;

}  // namespace

void windowsInfoPage(const FrameContext& f) {
    painter& p = f.p;
    const int32_t W = f.W, H = f.H;
    sectionTitle(p, f.ui, f.page.x, f.page.y, f.page.w, "Windows sistem bilgileri",
                 "Yalnızca Windows'tan okunabilen bilgiler gösterilir.");
    // The card ends at H - 59. The last row starts at H - 115 at the latest and its step is 38, so
    // it stays inside.
    p.round(f.page.x, 161, f.CW(), H - 220, 17, p.colors().card);

    const std::vector<KV> rows = snapshotFields(f.data.latest);
    int32_t y = 181;
    if (f.data.auditFailure) {
        // The failure line takes 172 to 198, so the first row moves from 181 to 215. Without rows,
        // the hint below it moves down by the same amount.
        failureText(p, f.ui, 257, 172, W - 304, 26, auditFailureLine(*f.data.auditFailure));
        y += kFailureLineRoom;
    }
    if (rows.empty())
        label(p, f.ui, 257, y - 1, W - 304, 40,
               f.data.auditFailure ? "Sağ üstten denetimi yeniden başlatın."
                                   : "Rurozi bilgileri toplanıyor. Sağ üstten denetim başlatın.",
               13, false, p.colors().muted);
    for (const KV& row : rows) {
        // A row that detailLine leaves blank still takes its place.
        detailLine(p, f.ui, 259, y, W - 310, row.Key, row.Value);
        y += 38;
        // Tested after a row is drawn, so the first one appears even in a very low window. With H
        // = 700 and no failure line, eleven rows are drawn, the last at 561.
        if (y > H - 115) break;
    }
    button(p, f.ui, StartAudit{}, "Tam sistem denetimi", W - 240, 107, 210, 37, p.colors().teal);
}

// The running note wins over output left from an earlier test, and the hint stands in for empty
// output, so the result has at least one line.
std::vector<std::string> testOutputLines(bool running, std::string_view output) {
    std::string_view s = running ? std::string_view("Test çalışıyor…") : output;
    if (!running && s.empty()) s = "Ağ testi sonucunu burada göreceksiniz.";
    std::vector<std::string> lines;
    for (;;) {
        // Without a further line feed, end is npos and substr takes the whole rest.
        const size_t end = s.find('\n');
        // Carriage returns go with the other control characters.
        lines.push_back(displayLine(s.substr(0, end)));
        // Returns after the last piece is stored, so "a\nb\n" gives "a", "b" and an empty line.
        if (end == std::string_view::npos) return lines;
        s.remove_prefix(end + 1);
    }
}

void networkTestsPage(const FrameContext& f) {
    painter& p = f.p;
    const int32_t W = f.W, H = f.H;
    sectionTitle(p, f.ui, f.page.x, f.page.y, f.page.w, "Ağ teşhis merkezi",
                 "Hedef IP veya alan adını yazın, ardından bir test seçin.");

    // The two edit boxes are placed inside this card by controlsVisibility.
    p.round(f.page.x, 158, f.CW(), 136, 16, p.colors().card);
    // The labels are fitted around targetBoxRect and portBoxRect: the boxes start at 207 and 263,
    // and the second ends at 289, inside the card that ends at 294. Moving a box means moving its
    // label here too.
    p.text(f.page.x + 20, 169, W - 306, 26, editBoxRow(EditBox::target).label, 13, true, p.colors().text);
    editBoxPlace(f.ui, EditBox::target, f.page);
    p.text(f.page.x + 20, 236, 180, 24, editBoxRow(EditBox::port).label, 12, false, p.colors().muted);
    editBoxPlace(f.ui, EditBox::port, f.page);

    // Four equal buttons with gaps of 10. With W = 1000, g is 176 and the buttons start 0, 186,
    // 372 and 558 to the right of page.x.
    const int32_t g = (W - 296) / 4;
    button(p, f.ui, RunNetworkTest{NetworkTestKind::ping}, "Ping", f.page.x, 316, g, 43, p.colors().accent);
    button(p, f.ui, RunNetworkTest{NetworkTestKind::dns}, "DNS sorgusu", f.page.x + g + 10, 316, g, 43, p.colors().teal);
    button(p, f.ui, RunNetworkTest{NetworkTestKind::trace}, "Traceroute", f.page.x + 2 * (g + 10), 316, g, 43, p.colors().teal);
    button(p, f.ui, RunNetworkTest{NetworkTestKind::port}, "TCP port testi", f.page.x + 3 * (g + 10), 316, g, 43, p.colors().teal);

    p.round(f.page.x, 382, f.CW(), H - 442, 16, p.colors().card);
    int32_t y = 398;
    for (const std::string& line : testOutputLines(f.ui.diagRunning, f.ui.diagOutput)) {
        // The card ends at H - 60 and a line is 21 high, so one starting at H - 86 still fits.
        // Output past that is not drawn.
        if (y > H - 86) break;
        if (!validValue(line)) continue;  // blank and placeholder lines take no room
        label(p, f.ui, 255, y, W - 300, 21, line, 12, false, p.colors().text);
        y += 23;
    }
}

void reportsPage(const FrameContext& f) {
    painter& p = f.p;
    const int32_t W = f.W, H = f.H;
    sectionTitle(p, f.ui, f.page.x, f.page.y, f.page.w, "Rapor ve geçmiş",
                 "Windows'tan doğrulanan ölçümleri bilgisayarınızda saklayın.");

    p.round(f.page.x, 162, f.CW(), 277, 17, p.colors().card);
    label(p, f.ui, 261, 178, W - 314, 35, "Rurozi ve ağ raporu", 18, true, p.colors().text);
    label(p, f.ui, 261, 215, W - 316, 30, "Rapor yalnızca Windows'un sağlayabildiği bilgileri içerir.", 12,
           false, p.colors().muted);
    // 180 wide where the card has room; narrower, all three still inside it.
    const int32_t exportW = std::min(180, (f.page.w - 46 - 2 * 16) / 3);
    // With page.w = 700 a third would be 207, so 180 is used. With 600 it is (600 - 78) / 3 = 174,
    // and the buttons start at 261, 451 and 641.
    button(p, f.ui, ExportReport{ReportKind::html}, "HTML raporu", 261, 276, exportW, 44, p.colors().accent);
    button(p, f.ui, ExportReport{ReportKind::csv}, "CSV raporu", 261 + (exportW + 16), 276, exportW, 44,
           p.colors().teal);
    button(p, f.ui, ExportReport{ReportKind::json}, "JSON raporu", 261 + 2 * (exportW + 16), 276, exportW, 44,
           p.colors().teal);

    // The zero time means no audit has been recorded, and would otherwise be printed as a date in
    // year 1.
    if (!f.data.lastScan.isZero())
        label(p, f.ui, 261, 346, W - 316, 27,
               "Son denetim: " + formatDayMonthYearTime(f.data.lastScan, false), 12, false,
               p.colors().muted);
    label(p, f.ui, 261, 379, W - 316, 25, "Kayıt yeri: " + joinPath(f.data.base, "reports"), 11, false,
           p.colors().muted);
    button(p, f.ui, OpenReportsFolder{}, "Rapor klasörünü aç", 261, 450, 240, 42, p.colors().text);

    // The comparison needs two audits and enough height. At H = 691 its card is 111 high and has
    // room for two rows, at 552 and 577.
    if (!f.data.lastTwo || H < 691) return;
    p.round(f.page.x, 512, f.CW(), H - 580, 16, p.colors().card);
    label(p, f.ui, 258, 518, W - 301, 31, "Önceki denetimle karşılaştırma", 15, true, p.colors().text);
    const std::vector<KV> rows = compare(f.data.lastTwo->older, f.data.lastTwo->newer);
    if (rows.empty())
        label(p, f.ui, 258, 552, W - 306, 29, "Son iki denetimde değişiklik saptanmadı.", 12, false,
               p.colors().muted);
    int32_t y = 552;
    for (const KV& row : rows) {
        // A row starting at H - 93 ends at H - 70, just inside the card's end at H - 68; further
        // changes are not shown.
        if (y > H - 93) break;
        label(p, f.ui, 258, y, W - 306, 23, row.Key + ": " + row.Value, 12, false, p.colors().text);
        y += 25;
    }
}

void settingsPage(const FrameContext& f) {
    painter& p = f.p;
    const int32_t W = f.W;
    sectionTitle(p, f.ui, f.page.x, f.page.y, f.page.w, "Uygulama ayarları", "Windows başlangıcı ve uygulama yönetimi");

    const int32_t failureRoom = f.data.auditFailure ? kFailureLineRoom : 0;
    // The card ends at 480, or at 514 with a failure. The failure line takes 474 to 498, so it
    // needs the added room.
    p.round(f.page.x, 159, f.CW(), 315 + kMetricsLineRoom + failureRoom, 17, p.colors().card);
    label(p, f.ui, 258, 176, W - 296, 30, "Windows ile otomatik başlat", 17, true, p.colors().text);
    label(p, f.ui, 258, 211, W - 296, 25, "Oturum açıldığında uygulama sistem tepsisinde çalışır.", 12,
          false, p.colors().muted);

    // The button's text tells the present setting from cfg, not what a click will do.
    const std::string autostart =
        std::string("Windows başlangıcı: ") + (f.data.cfg.AutoStart ? "Açık" : "Kapalı");
    button(p, f.ui, ToggleAutostart{}, autostart, 258, 255, 280, 43, p.colors().teal);
    button(p, f.ui, StartAudit{}, "Rurozi denetimini yenile", 258, 317, 280, 43, p.colors().accent);
    button(p, f.ui, InstallProgram{}, "Yönetici izniyle kur / güncelle", 258, 386, 300, 43, p.colors().text);
    // This line and the closing note are 18 high and meet at 454. The note ends at 472, two pixels
    // above the failure line.
    label(p, f.ui, 258, 436, W - 311, 18, metricsEndpointLine(f.data.cfg), 11, false, p.colors().muted);
    label(p, f.ui, 258, 454, W - 311, 18,
          "Programı kapatmak için tepsi simgesine sağ tıklayıp “" + std::string(kTrayExitItem) + "”ı seçin.", 11,
          false, p.colors().muted);
    if (f.data.auditFailure)
        failureText(p, f.ui, 258, 468 + kMetricsLineRoom, W - 311, 24, auditFailureLine(*f.data.auditFailure));
}

}  // namespace vuko
