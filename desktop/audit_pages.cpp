#include "desktop/audit_pages.hpp"

#include "core/files.hpp"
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

void windowsInfoPage(const frameContext& f) {
    painter& p = f.p;
    const int32_t W = f.W, H = f.H;
    sectionTitle(p, 238, 98, f.CW(), "Windows sistem bilgileri",
                 "Yalnızca Windows'tan okunabilen bilgiler gösterilir.");
    p.round(238, 161, f.CW(), H - 220, 17, colorCard);

    const std::vector<KV> rows = snapshotFields(f.data.latest);
    int32_t y = 181;
    if (f.data.auditFailure) {
        failureText(p, 257, 172, W - 304, 26, auditFailureLine(*f.data.auditFailure));
        y += kFailureLineRoom;
    }
    if (rows.empty())
        p.text(257, y - 1, W - 304, 40,
               f.data.auditFailure ? "Sağ üstten denetimi yeniden başlatın."
                                   : "Rurozi bilgileri toplanıyor. Sağ üstten denetim başlatın.",
               13, false, colorMuted);
    for (const KV& row : rows) {
        // A row that detailLine leaves blank still takes its place.
        detailLine(p, 259, y, W - 310, row.Key, row.Value);
        y += 38;
        if (y > H - 115) break;
    }
    button(p, f.ui, "scan", "Tam sistem denetimi", W - 240, 107, 210, 37, colorTeal);
}

std::vector<std::string> testOutputLines(bool running, std::string_view output) {
    std::string_view s = running ? std::string_view("Test çalışıyor…") : output;
    if (!running && s.empty()) s = "Ağ testi sonucunu burada göreceksiniz.";
    std::vector<std::string> lines;
    for (;;) {
        const size_t end = s.find('\n');
        // Carriage returns go with the other control characters.
        lines.push_back(displayLine(s.substr(0, end)));
        if (end == std::string_view::npos) return lines;
        s.remove_prefix(end + 1);
    }
}

void networkTestsPage(const frameContext& f) {
    painter& p = f.p;
    const int32_t W = f.W, H = f.H;
    sectionTitle(p, 238, 98, f.CW(), "Ağ teşhis merkezi",
                 "Hedef IP veya alan adını yazın, ardından bir test seçin.");

    // The two edit boxes are placed inside this card by controlsVisibility.
    p.round(238, 158, f.CW(), 136, 16, colorCard);
    p.text(258, 169, W - 306, 26, "Test hedefi", 13, true, colorText);
    p.text(258, 236, 180, 24, "Port (TCP testi için)", 12, false, colorMuted);

    const int32_t g = (W - 296) / 4;
    button(p, f.ui, "ping", "Ping", 238, 316, g, 43, colorAccent);
    button(p, f.ui, "dns", "DNS sorgusu", g + 248, 316, g, 43, colorTeal);
    button(p, f.ui, "trace", "Traceroute", 2 * g + 258, 316, g, 43, colorTeal);
    button(p, f.ui, "port", "TCP port testi", 3 * g + 268, 316, g, 43, colorTeal);

    p.round(238, 382, f.CW(), H - 442, 16, colorCard);
    int32_t y = 398;
    for (const std::string& line : testOutputLines(f.ui.diagRunning, f.ui.diagOutput)) {
        if (y > H - 86) break;
        if (!validValue(line)) continue;  // blank and placeholder lines take no room
        p.text(255, y, W - 300, 21, line, 12, false, colorText);
        y += 23;
    }
}

void reportsPage(const frameContext& f) {
    painter& p = f.p;
    const int32_t W = f.W, H = f.H;
    sectionTitle(p, 238, 98, f.CW(), "Rapor ve geçmiş",
                 "Windows'tan doğrulanan ölçümleri bilgisayarınızda saklayın.");

    p.round(238, 162, f.CW(), 277, 17, colorCard);
    p.text(261, 178, W - 314, 35, "Rurozi ve ağ raporu", 18, true, colorText);
    p.text(261, 215, W - 316, 30, "Rapor yalnızca Windows'un sağlayabildiği bilgileri içerir.", 12,
           false, colorMuted);
    button(p, f.ui, "export:html", "HTML raporu", 261, 276, 180, 44, colorAccent);
    button(p, f.ui, "export:csv", "CSV raporu", 457, 276, 180, 44, colorTeal);
    button(p, f.ui, "export:json", "JSON raporu", 653, 276, 180, 44, colorTeal);

    if (!f.data.lastScan.isZero())
        p.text(261, 346, W - 316, 27,
               "Son denetim: " + formatDayMonthYearTime(f.data.lastScan, false), 12, false,
               colorMuted);
    p.text(261, 379, W - 316, 25, "Kayıt yeri: " + joinPath(f.data.base, "reports"), 11, false,
           colorMuted);
    button(p, f.ui, "openreports", "Rapor klasörünü aç", 261, 450, 240, 42, colorText);

    if (!f.data.lastTwo || H < 691) return;
    p.round(238, 512, f.CW(), H - 580, 16, colorCard);
    p.text(258, 518, W - 301, 31, "Önceki taramayla karşılaştırma", 15, true, colorText);
    const std::vector<KV> rows = compare(f.data.lastTwo->older, f.data.lastTwo->newer);
    if (rows.empty())
        p.text(258, 552, W - 306, 29, "Son iki denetimde değişiklik saptanmadı.", 12, false,
               colorMuted);
    int32_t y = 552;
    for (const KV& row : rows) {
        if (y > H - 93) break;
        p.text(258, y, W - 306, 23, row.Key + ": " + row.Value, 12, false, colorText);
        y += 25;
    }
}

void settingsPage(const frameContext& f) {
    painter& p = f.p;
    const int32_t W = f.W;
    sectionTitle(p, 238, 98, f.CW(), "Uygulama ayarları", "Windows başlangıcı ve uygulama yönetimi");

    const int32_t failureRoom = f.data.auditFailure ? kFailureLineRoom : 0;
    p.round(238, 159, f.CW(), 315 + kMetricsLineRoom + failureRoom, 17, colorCard);
    p.text(258, 176, W - 296, 30, "Windows ile otomatik başlat", 17, true, colorText);
    p.text(258, 211, W - 296, 25, "Oturum açıldığında uygulama sistem tepsisinde çalışır.", 12,
           false, colorMuted);

    const std::string autostart =
        std::string("Windows başlangıcı: ") + (f.data.cfg.AutoStart ? "Açık" : "Kapalı");
    button(p, f.ui, "autostart", autostart, 258, 255, 280, 43, colorTeal);
    button(p, f.ui, "scan", "Rurozi denetimini yenile", 258, 317, 280, 43, colorAccent);
    button(p, f.ui, "install", "Yönetici izniyle kur / güncelle", 258, 386, 300, 43, colorText);
    p.text(258, 436, W - 311, 18, metricsEndpointLine(f.data.cfg), 11, false, colorMuted);
    p.text(258, 454, W - 311, 18, "Programı kapatmak için tepsi simgesinden Çıkış'ı seçin.", 11,
           false, colorMuted);
    if (f.data.auditFailure)
        failureText(p, 258, 468 + kMetricsLineRoom, W - 311, 24, auditFailureLine(*f.data.auditFailure));
}

}  // namespace vuko
