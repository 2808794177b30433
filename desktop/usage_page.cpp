/*
 * Works in two stages: copyUsageFigures computes the figures from the App's stored days under its
 * lock, and usagePage later paints from that copy without touching the App. The painter lays out a
 * row of cards on top and, below it, either the charts or the quota form, depending on
 * quotaForm.open. Drawn parts also add their texts to ui.elements, with sizes written out in words
 * where a bar or a colour carries the meaning.
 */
#include "desktop/usage_page.hpp"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <variant>

#include "core/app.hpp"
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
void usageCard(painter& p, DesktopState& ui, int32_t x, int32_t y, int32_t w, std::string_view caption,
               const ByteTotals& bytes) {
    p.round(x, y, w, 107, 16, p.colors().card);
    p.round(x + 17, y + 19, 5, 21, 3, p.colors().accent);
    p.text(x + 31, y + 12, w - 44, 25, caption, 13, false, p.colors().muted);
    // The total may shrink from 24 to 16 before its unit is dropped, so a narrow card still shows
    // the full number.
    drawFigure(p, x + 17, y + 38, w - 32, 36, byteSizeText(bytes.total()), 24, 16, true, p.colors().text);
    // The two directions split the inner width evenly; the second starts where the first one's
    // half ends.
    const int32_t half = (w - 34) / 2;
    drawFigure(p, x + 17, y + 76, half, 22, "↓ " + byteSizeText(bytes.received), 12, 9, true,
               p.colors().accent);
    drawFigure(p, x + 17 + half, y + 76, half, 22, "↑ " + byteSizeText(bytes.sent), 12, 9, true,
               p.colors().orange);
    // The card is a single element: the total is its value, and the two directions, told apart on
    // screen by arrow and colour, are spelled out in the description.
    Element card;
    card.name = std::string(caption);
    card.value = byteSizeText(bytes.total());
    card.description = "Alınan " + byteSizeText(bytes.received) + ", gönderilen " + byteSizeText(bytes.sent);
    card.rect = {x, y, w, 107};
    ui.elements.add(std::move(card));
}

// The busiest day of the thirty and their total, for a reader.
std::string dayBarsSummary(const UsageView& view) {
    // Points into view.days, so it is valid only as long as the view.
    const UsagePeriod* busiest = nullptr;
    uint64_t total = 0;
    for (const UsagePeriod& d : view.days) {
        total += d.bytes.total();
        // The strict comparison keeps the earlier day when two are equally busy.
        if (!busiest || d.bytes.total() > busiest->bytes.total()) busiest = &d;
    }
    // With a total of 0 the first day would count as the busiest, so the text says that nothing
    // was measured.
    if (!busiest || total == 0) return "Bu dönem için ölçülen veri yok";
    return "Toplam " + byteSizeText(total) + ", en çok " + busiest->label + ": " +
           byteSizeText(busiest->bytes.total());
}

// Thirty stacked bars, received below sent, scaled to the largest day.
void dayBars(painter& p, DesktopState& ui, int32_t x, int32_t y, int32_t w, int32_t h, const UsageView& view) {
    p.round(x, y, w, h, 18, p.colors().card);
    p.text(x + 20, y + 12, w - 40, 24, "Son 30 gün", 15, true, p.colors().text);
    // Added before the early return below, so an empty chart is still described.
    Element summary;
    summary.role = Role::chart;
    summary.name = "Son 30 gün";
    summary.value = dayBarsSummary(view);
    summary.rect = {x, y, w, h};
    ui.elements.add(std::move(summary));
    p.round(x + 20, y + 45, 10, 10, 3, p.colors().accent);
    p.text(x + 36, y + 38, 90, 24, "Alınan", 11, false, p.colors().muted);
    p.round(x + 126, y + 45, 10, 10, 3, p.colors().orange);
    p.text(x + 142, y + 38, 110, 24, "Gönderilen", 11, false, p.colors().muted);

    // The peak is taken over received and sent together, because the two are stacked in one bar.
    uint64_t peak = 0;
    for (const UsagePeriod& d : view.days) peak = std::max(peak, d.bytes.total());

    const int32_t left = x + 20, right = x + w - 20;
    const int32_t top = y + 70, bottom = y + h - 30;
    const int32_t plotH = bottom - top;
    p.line(left, bottom, right, bottom, p.colors().line, 1);
    // A peak of 0 must not reach the divisions below.
    if (peak == 0 || plotH < 20) {
        p.text(left, top, right - left, std::max(plotH, 24), "Bu dönem için ölçülen veri yok", 13,
               false, p.colors().muted);
        return;
    }
    const int32_t n = int32_t(view.days.size());
    // Kept as a fraction so that rounding does not add up across the thirty days. At w = 640 the
    // plot is 600 wide: slot is 20, barW is 12, and the first bar starts 4 in from the left. A bar
    // is never thinner than 2.
    const double slot = double(right - left) / n;
    const int32_t barW = std::max(2, int32_t(slot * 0.64));
    for (int32_t i = 0; i < n; ++i) {
        const ByteTotals& b = view.days[size_t(i)].bytes;
        const int32_t bx = left + int32_t(slot * i + (slot - barW) / 2);
        // Both heights are rounded to the nearest pixel, and the sent part is their difference, so
        // the stack always ends at totalH. With peak 200 and plotH 95, a day of 100 with 50
        // received gives totalH 48 and receivedH 24, leaving 24 for sent.
        const int32_t totalH = int32_t(double(b.total()) / double(peak) * plotH + 0.5);
        const int32_t receivedH = int32_t(double(b.received) / double(peak) * plotH + 0.5);
        if (receivedH > 0) p.box(bx, bottom - receivedH, barW, receivedH, p.colors().accent);
        if (totalH > receivedH) p.box(bx, bottom - totalH, barW, totalH - receivedH, p.colors().orange);
        // A date under every fifth day, ending with today.
        if ((n - 1 - i) % 5 == 0)
            drawFigure(p, bx + barW / 2 - 18, bottom + 4, 40, 22, view.days[size_t(i)].label, 10, 8,
                       false, p.colors().muted);
    }
}

// The last twelve months, this month first; with room, both directions too.
void monthTable(painter& p, DesktopState& ui, int32_t x, int32_t y, int32_t w, int32_t h, const UsageView& view) {
    p.round(x, y, w, h, 18, p.colors().card);
    p.text(x + 18, y + 12, w - 36, 24, "Son 12 ay", 15, true, p.colors().text);
    const bool wide = w >= 300;
    const int32_t inner = w - 36;
    // The narrow table has a single figure column, so the label can take about half of the width
    // instead of a third.
    const int32_t labelW = wide ? inner * 34 / 100 : inner * 52 / 100;
    // At h = 195 the division gives 11, so the minimum of 12 applies; twelve such rows end at 44 +
    // 144 = 188, still inside the limit of 191 checked below.
    const int32_t rowH = std::max(12, (h - 52) / int32_t(view.months.size()));
    for (size_t i = 0; i < view.months.size(); ++i) {
        const UsagePeriod& m = view.months[i];
        const int32_t ry = y + 44 + int32_t(i) * rowH;
        // Stops before the row is drawn or registered, so the elements list no month that is
        // missing on screen.
        if (ry + rowH > y + h - 4) break;
        p.text(x + 18, ry, labelW, rowH, m.label, 11, i == 0, i == 0 ? p.colors().text : p.colors().muted);
        if (wide) {
            // The width beside the label is shared by received, sent and total: at w = 336, inner
            // is 300, labelW 102 and col 66.
            const int32_t col = (inner - labelW) / 3;
            drawFigure(p, x + 18 + labelW, ry, col, rowH, "↓ " + byteSizeText(m.bytes.received), 11, 9,
                       false, p.colors().accent);
            drawFigure(p, x + 18 + labelW + col, ry, col, rowH, "↑ " + byteSizeText(m.bytes.sent), 11, 9,
                       false, p.colors().orange);
            drawFigure(p, x + 18 + labelW + 2 * col, ry, col, rowH, byteSizeText(m.bytes.total()), 11, 9,
                       true, p.colors().text);
        } else {
            drawFigure(p, x + 18 + labelW, ry, inner - labelW, rowH, byteSizeText(m.bytes.total()), 11, 9,
                       true, p.colors().text);
        }
        // Carries the total in both layouts, so a reader hears the same whether or not the
        // directions are shown.
        addText(ui.elements, m.label, byteSizeText(m.bytes.total()), {x + 18, ry, inner, rowH});
        if (i + 1 < view.months.size()) p.line(x + 18, ry + rowH, x + w - 18, ry + rowH, p.colors().grid, 1);
    }
}

}  // namespace

PageData copyUsageFigures(const App& app, const DesktopState& ui, const FrameData& frame) {
    // A frame without a reading time falls back to the clock. The one value then serves both calls
    // below, so the usage and the quota cannot land on different days around midnight.
    const ZonedTime today = frame.live.At.isZero() ? nowLocal() : frame.live.At;
    // Held until both results are built, so they come from the same state of app.usage. The quota
    // settings come from the frame's own copy, in step with the rest of the frame.
    std::shared_lock lock(app.mu);
    return UsageFigures{usageView(app.usage, today, ui.selectedAdapter),
                        quotaStatus(app.usage, quotaSettings(frame.cfg), today)};
}

void usagePage(const FrameContext& f) {
    // The page data is a variant; when it holds something other than usage figures, nothing is
    // drawn.
    const UsageFigures* figures = std::get_if<UsageFigures>(&f.data.page);
    if (!figures) return;
    painter& p = f.p;
    const UsageView& view = figures->view;
    const int32_t W = f.W, H = f.H;
    const std::string scope = view.adapter.empty() ? std::string(kAllAdapters) : view.adapter;

    sectionTitle(p, f.ui, f.page.x, f.page.y, f.page.w, "Veri kullanımı",
                 scope + "  ·  Günlük toplamlar yerel saate göre bu bilgisayarda tutulur");

    // Today, this month and the quota; where three do not fit, this month
    // gives its place to the quota: it is the first row of the month table.
    if (f.CW() >= kThreeCardsWidth) {
        // Of the width left after two gaps, today and this month take a quarter each and the quota
        // the remaining half: 1000 gives 250, 250 and 500. The quota's width is found by
        // subtraction, so it also absorbs the rounding.
        const int32_t cardW = (f.CW() - 2 * kCardGap) / 4;
        usageCard(p, f.ui, f.column(0, cardW), 159, cardW, "Bugün", view.today);
        usageCard(p, f.ui, f.column(1, cardW), 159, cardW, "Bu ay", view.month);
        quotaCard(f, f.column(2, cardW), 159, f.CW() - 2 * kCardGap - 2 * cardW);
    } else {
        // Two fifths go to today and the rest to the quota, which needs more room than a plain
        // total.
        const int32_t cardW = (f.CW() - kCardGap) * 2 / 5;
        usageCard(p, f.ui, f.column(0, cardW), 159, cardW, "Bugün", view.today);
        quotaCard(f, f.column(1, cardW), 159, f.CW() - kCardGap - cardW);
    }

    // The charts start at 286, so a height of H - 390 ends them 104 above the bottom, clear of the
    // footer at H - 42. Below H = 585 the minimum of 195 takes over.
    const int32_t ch = maxInt32(H - 390, 195);
    // The form gets the full content width and the same height as the charts. While it is open,
    // neither the charts nor their elements exist in the frame, but the cards above remain.
    if (f.ui.quotaForm.open) {
        quotaForm(f, ch);
        label(p, f.ui, f.page.x, H - 42, W - 411, 23, "Kota, yalnızca bu bilgisayarın ölçtüğü veriyle hesaplanır",
              11, false, p.colors().muted);
    } else {
        // The days get 62% of the width, and the month table what is left after the gap.
        const int32_t cw = f.CW() * 62 / 100;
        dayBars(p, f.ui, f.page.x, kUsageChartsTop, cw, ch, view);
        monthTable(p, f.ui, f.column(1, cw), kUsageChartsTop, f.CW() - cw - kCardGap, ch, view);
        label(p, f.ui, f.page.x, H - 42, W - 411, 23, "Turkuaz: alınan  ·  Turuncu: gönderilen  ·  400 gün saklanır",
              11, false, p.colors().muted);
    }
    // Shown under the form as well as under the charts, but only while the view is limited to one
    // adapter; otherwise there is nothing to widen.
    if (!view.adapter.empty())
        button(p, f.ui, SelectAdapter{}, kAllAdapters, W - 177, H - 42, 147, 28, p.colors().teal);
}

}  // namespace vuko
