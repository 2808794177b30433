#include "desktop/usage_page.hpp"

#include <algorithm>

#include "desktop/palette.hpp"
#include "desktop/quota_card.hpp"
#include "desktop/quota_form.hpp"
#include "desktop/text_fit.hpp"
#include "desktop/text_format.hpp"
#include "desktop/widgets.hpp"

namespace vuko {

namespace {

constexpr std::string_view kAllAdapters = "Tüm adaptörler";
// The page width from which today, this month and the quota share a row.
constexpr int32_t kThreeCardsWidth = 900;

// Caption, total, and the two directions under it in their chart colours.
void usageCard(painter& p, int32_t x, int32_t y, int32_t w, std::string_view caption,
               const ByteTotals& bytes) {
    p.round(x, y, w, 107, 16, colorCard);
    p.round(x + 17, y + 19, 5, 21, 3, colorAccent);
    p.text(x + 31, y + 12, w - 44, 25, caption, 13, false, colorMuted);
    drawFigure(p, x + 17, y + 38, w - 32, 36, byteSizeText(bytes.total()), 24, 16, true, colorText);
    const int32_t half = (w - 34) / 2;
    drawFigure(p, x + 17, y + 76, half, 22, "↓ " + byteSizeText(bytes.received), 12, 9, true,
               colorAccent);
    drawFigure(p, x + 17 + half, y + 76, half, 22, "↑ " + byteSizeText(bytes.sent), 12, 9, true,
               colorOrange);
}

// Thirty stacked bars, received below sent, scaled to the largest day.
void dayBars(painter& p, int32_t x, int32_t y, int32_t w, int32_t h, const UsageView& view) {
    p.round(x, y, w, h, 18, colorCard);
    p.text(x + 20, y + 12, w - 40, 24, "Son 30 gün", 15, true, colorText);
    p.round(x + 20, y + 45, 10, 10, 3, colorAccent);
    p.text(x + 36, y + 38, 90, 24, "Alınan", 11, false, colorMuted);
    p.round(x + 126, y + 45, 10, 10, 3, colorOrange);
    p.text(x + 142, y + 38, 110, 24, "Gönderilen", 11, false, colorMuted);

    uint64_t peak = 0;
    for (const UsagePeriod& d : view.days) peak = std::max(peak, d.bytes.total());

    const int32_t left = x + 20, right = x + w - 20;
    const int32_t top = y + 70, bottom = y + h - 30;
    const int32_t plotH = bottom - top;
    p.line(left, bottom, right, bottom, colorLine, 1);
    if (peak == 0 || plotH < 20) {
        p.text(left, top, right - left, std::max(plotH, 24), "Bu dönem için ölçülen veri yok", 13,
               false, colorMuted);
        return;
    }
    const int32_t n = int32_t(view.days.size());
    const double slot = double(right - left) / n;
    const int32_t barW = std::max(2, int32_t(slot * 0.64));
    for (int32_t i = 0; i < n; ++i) {
        const ByteTotals& b = view.days[size_t(i)].bytes;
        const int32_t bx = left + int32_t(slot * i + (slot - barW) / 2);
        const int32_t totalH = int32_t(double(b.total()) / double(peak) * plotH + 0.5);
        const int32_t receivedH = int32_t(double(b.received) / double(peak) * plotH + 0.5);
        if (receivedH > 0) p.box(bx, bottom - receivedH, barW, receivedH, colorAccent);
        if (totalH > receivedH) p.box(bx, bottom - totalH, barW, totalH - receivedH, colorOrange);
        // A date under every fifth day, ending with today.
        if ((n - 1 - i) % 5 == 0)
            drawFigure(p, bx + barW / 2 - 18, bottom + 4, 40, 22, view.days[size_t(i)].label, 10, 8,
                       false, colorMuted);
    }
}

// The last twelve months, this month first; with room, both directions too.
void monthTable(painter& p, int32_t x, int32_t y, int32_t w, int32_t h, const UsageView& view) {
    p.round(x, y, w, h, 18, colorCard);
    p.text(x + 18, y + 12, w - 36, 24, "Son 12 ay", 15, true, colorText);
    const bool wide = w >= 300;
    const int32_t inner = w - 36;
    const int32_t labelW = wide ? inner * 34 / 100 : inner * 52 / 100;
    const int32_t rowH = std::max(12, (h - 52) / int32_t(view.months.size()));
    for (size_t i = 0; i < view.months.size(); ++i) {
        const UsagePeriod& m = view.months[i];
        const int32_t ry = y + 44 + int32_t(i) * rowH;
        if (ry + rowH > y + h - 4) break;
        p.text(x + 18, ry, labelW, rowH, m.label, 11, i == 0, i == 0 ? colorText : colorMuted);
        if (wide) {
            const int32_t col = (inner - labelW) / 3;
            drawFigure(p, x + 18 + labelW, ry, col, rowH, "↓ " + byteSizeText(m.bytes.received), 11, 9,
                       false, colorAccent);
            drawFigure(p, x + 18 + labelW + col, ry, col, rowH, "↑ " + byteSizeText(m.bytes.sent), 11, 9,
                       false, colorOrange);
            drawFigure(p, x + 18 + labelW + 2 * col, ry, col, rowH, byteSizeText(m.bytes.total()), 11, 9,
                       true, colorText);
        } else {
            drawFigure(p, x + 18 + labelW, ry, inner - labelW, rowH, byteSizeText(m.bytes.total()), 11, 9,
                       true, colorText);
        }
        if (i + 1 < view.months.size()) p.line(x + 18, ry + rowH, x + w - 18, ry + rowH, colorGrid, 1);
    }
}

}  // namespace

void usagePage(const frameContext& f) {
    if (!f.data.usage) return;
    painter& p = f.p;
    const UsageView& view = *f.data.usage;
    const int32_t W = f.W, H = f.H;
    const std::string scope = view.adapter.empty() ? std::string(kAllAdapters) : view.adapter;

    sectionTitle(p, 238, 98, f.CW(), "Veri kullanımı",
                 scope + "  ·  Günlük toplamlar yerel saate göre bu bilgisayarda tutulur");

    // Today, this month and the quota; where three do not fit, this month
    // gives its place to the quota: it is the first row of the month table.
    if (f.CW() >= kThreeCardsWidth) {
        const int32_t cardW = (f.CW() - 28) / 4;
        usageCard(p, 238, 159, cardW, "Bugün", view.today);
        usageCard(p, 252 + cardW, 159, cardW, "Bu ay", view.month);
        quotaCard(f, 266 + 2 * cardW, 159, f.CW() - 28 - 2 * cardW);
    } else {
        const int32_t cardW = (f.CW() - 14) * 2 / 5;
        usageCard(p, 238, 159, cardW, "Bugün", view.today);
        quotaCard(f, 252 + cardW, 159, f.CW() - 14 - cardW);
    }

    const int32_t ch = maxInt32(H - 390, 195);
    if (f.ui.quotaForm.open) {
        quotaForm(f, ch);
        p.text(238, H - 42, W - 411, 23, "Kota, yalnızca bu bilgisayarın ölçtüğü veriyle hesaplanır", 11, false,
               colorMuted);
    } else {
        const int32_t cw = f.CW() * 62 / 100;
        dayBars(p, 238, kUsageChartsTop, cw, ch, view);
        monthTable(p, 252 + cw, kUsageChartsTop, f.CW() - cw - 14, ch, view);
        p.text(238, H - 42, W - 411, 23, "Turkuaz: alınan  ·  Turuncu: gönderilen  ·  400 gün saklanır", 11,
               false, colorMuted);
    }
    if (!view.adapter.empty())
        button(p, f.ui, "alladapters", kAllAdapters, W - 177, H - 42, 147, 28, colorTeal);
}

}  // namespace vuko
