/*
 * Paints the data-quota card from the UsageFigures in the frame's data. Without a quota, quotaCard
 * shows an invitation to set one and returns; otherwise it draws the use, the bar, what is left
 * and the pace. leftLine and paceLine give the same statement in several wordings, longest first:
 * drawFittingLine gets the list, while a reader gets the first. quotaColour sets one colour for
 * the mark, the bar and, except for green, the percentage.
 */
#include "desktop/quota_card.hpp"

#include <string>
#include <vector>

#include "core/quota_settings.hpp"
#include "desktop/palette.hpp"
#include "desktop/text_fit.hpp"
#include "desktop/usage_view.hpp"
#include "desktop/widgets.hpp"

namespace vuko {

namespace {

// The offsets in quotaCard are fixed to this height: the last line starts at 91 and is 15 high, so
// it ends at 106.
constexpr int32_t kCardHeight = 107;  // as the metric cards beside it
constexpr int64_t kLineSize = 11;

// What is left, or by how much the quota is passed.
std::vector<std::string> leftLine(const QuotaStatus& s) {
    // Used and limit are compared first, so the branch for a passed quota subtracts the smaller
    // from the larger. Every branch returns at least one wording, which quotaCard needs for
    // left.front().
    if (s.used < s.limit)
        return {"Kalan " + quotaSize(double(s.left)) + " · " + daysLeftText(s),
                "Kalan " + quotaSize(double(s.left)) + " · " + std::to_string(s.daysLeft) + " gün"};
    if (s.used == s.limit) return {"Kota doldu · " + daysLeftText(s)};
    return {"Kota " + quotaSize(double(s.used - s.limit)) + " aşıldı · " + daysLeftText(s),
            quotaSize(double(s.used - s.limit)) + " aşıldı · " + std::to_string(s.daysLeft) + " gün"};
}

// The allowance per day and the estimate for the cycle, each said shorter
// as room runs out; the estimate from the cycle's second day.
std::vector<std::string> paceLine(const QuotaStatus& s) {
    const std::string perDay = quotaSize(double(s.perDay));
    if (!s.estimate) {
        // Nothing left and no estimate means nothing to say, so the list is empty and quotaCard
        // has to check before taking its front.
        if (s.left == 0) return {};
        return {"Günde en çok " + perDay, "Günde " + perDay};
    }
    const std::string estimate = quotaSize(*s.estimate);
    // With nothing left, an allowance per day would be 0, so only the estimate is told.
    if (s.left == 0) return {"Bu hızla dönem sonunda " + estimate, "Tahmin " + estimate};
    return {"Günde en çok " + perDay + " · bu hızla dönem sonunda " + estimate,
            "Günde en çok " + perDay + " · tahmin " + estimate, "Günde " + perDay + " · tahmin " + estimate};
}

}  // namespace

ColorRef quotaColour(const Palette& colors, const QuotaStatus& s) {
    // The higher limit goes first, as a use of 100 % also passes the test for 80.
    if (s.usedAtLeast(100)) return colors.alert;
    if (s.usedAtLeast(80)) return colors.warning;
    return colors.green;
}

void quotaCard(const FrameContext& f, int32_t x, int32_t y, int32_t w) {
    painter& p = f.p;
    // If the frame's data belong to another page, status stays empty and the card looks as it does
    // without a quota.
    const UsageFigures* figures = std::get_if<UsageFigures>(&f.data.page);
    const std::optional<QuotaStatus> status = figures ? figures->quota : std::nullopt;
    const double fraction = status ? status->fraction() : 0;
    p.round(x, y, w, kCardHeight, 16, p.colors().card);
    p.round(x + 17, y + 19, 5, 21, 3, status ? quotaColour(p.colors(), *status) : p.colors().accent);

    constexpr std::string_view kOpen = "Kotayı ayarla";
    // The button is measured first, because the caption gets only the width up to 10 before it.
    const int32_t buttonW = p.measure(kOpen, 13, true) + 22;
    const int32_t buttonX = x + w - 17 - buttonW;
    button(p, f.ui, OpenQuotaForm{}, kOpen, buttonX, y + 11, buttonW, 27, p.colors().teal);
    const int32_t captionW = buttonX - 10 - (x + 31);
    const int32_t inner = w - 34;

    if (!status) {
        p.text(x + 31, y + 12, captionW, 25, "Veri kotası", 13, false, p.colors().muted);
        Element card;
        card.name = "Veri kotası";
        card.value = "Kota ayarlanmadı";
        // Holds both sentences in full, whichever wordings fit the lines drawn below.
        card.description = "Faturalı ya da kotalı bir hat için dönem sınırı koyun. Kalanı, günlük payı ve tahmini "
                           "görün; %80 ve %100'de uyarılırsınız.";
        card.rect = {x, y, w, kCardHeight};
        f.ui.elements.add(std::move(card));
        drawFittingLine(p, x + 17, y + 40, inner, 26, {"Kota ayarlanmadı", "Kota yok"}, 18, true, p.colors().text);
        drawFittingLine(p, x + 17, y + 72, inner, 16,
                        {"Faturalı ya da kotalı bir hat için dönem sınırı koyun.",
                         "Kotalı hat için dönem sınırı koyun."},
                        kLineSize, false, p.colors().muted);
        drawFittingLine(p, x + 17, y + 89, inner, 16,
                        {"Kalanı, günlük payı ve tahmini görün; %80 ve %100'de uyarılırsınız.",
                         "%80 ve %100'de uyarılırsınız."},
                        kLineSize, false, p.colors().muted);
        return;
    }

    const QuotaStatus& s = *status;
    const std::string adapter = f.data.cfg.DataLimitAdapter;
    const std::string scope = adapter.empty() ? "tüm adaptörler" : adapter;
    // cycle.end is the first day after the cycle, so the label shows the day before it: a cycle
    // from the 5th to the next 5th reads as ending on the 4th.
    const std::string cycle = dayLabel(usageDateOfDay(s.cycle.start)) + "–" + dayLabel(usageDateOfDay(s.cycle.end - 1));
    drawFittingLine(p, x + 31, y + 12, captionW, 25,
                    {"Veri kotası · " + scope + " · " + cycle, "Veri kotası · " + scope, "Veri kotası"}, 13,
                    false, p.colors().muted);

    const std::string percent = quotaPercentText(s.percent());
    // The percentage is drawn whole, so its width is taken off first and the used and limit sizes
    // get the rest, less a gap of 10.
    const int32_t percentW = p.measure(percent, 18, true);
    const ColorRef colour = quotaColour(p.colors(), s);
    drawFigure(p, x + 17, y + 40, inner - percentW - 10, 26,
               quotaSize(double(s.used)) + " / " + quotaSize(double(s.limit)), 20, 12, true, p.colors().text);
    // Green is a bar's colour; as text it would be too pale on white.
    p.wholeText(x + w - 17 - percentW, y + 40, percentW, 26, percent, 18, true,
                colour == p.colors().green ? p.colors().teal : colour);

    p.round(x + 17, y + 69, inner, 6, 3, p.colors().barTrack);
    // From 100 % the bar is simply full, so a passed quota can't draw beyond its track. Below
    // that, 0.45 of an inner width of 300 fills 135.
    const int32_t filled = s.usedAtLeast(100) ? inner : int32_t(double(inner) * fraction);
    // A share too small for one pixel draws no fill at all.
    if (filled > 0) p.round(x + 17, y + 69, filled, 6, 3, colour);

    const std::vector<std::string> left = leftLine(s);
    drawFittingLine(p, x + 17, y + 76, inner, 15, left, kLineSize, false,
                    s.used >= s.limit ? p.colors().alert : p.colors().text);

    // A reader gets each line said in full, the bar as a progress bar.
    Element bar;
    // The element covers the whole card, though its role and value are those of the thin bar.
    bar.key = "quota:bar";
    bar.role = Role::progressBar;
    bar.name = "Veri kotası · " + scope + " · " + cycle;
    bar.value = percent;
    bar.description = quotaSize(double(s.used)) + " / " + quotaSize(double(s.limit));
    bar.rect = {x, y, w, kCardHeight};
    f.ui.elements.add(std::move(bar));
    addText(f.ui.elements, left.front(), "", {x + 17, y + 76, inner, 15});

    // This warning takes the place of the pace line at the same height, so the function returns
    // before that is drawn.
    if (!s.adapterSeen) {
        // In place of an allowance worked out from a count that stays at 0.
        const std::string unseen = "“" + adapter + "” adaptörü bu dönemde görülmedi";
        const std::vector<std::string> ways{unseen + " · adı değiştiyse kotayı yeniden ayarlayın", unseen,
                                            "Adaptör bu dönemde görülmedi"};
        drawFittingLine(p, x + 17, y + 91, inner, 15, ways, kLineSize, false, p.colors().alert);
        addText(f.ui.elements, ways.front(), "", {x + 17, y + 91, inner, 15}, Role::alert);
        return;
    }
    const std::vector<std::string> pace = paceLine(s);
    // Warns of an estimate above the limit only while the quota isn't used up; after that the line
    // above is already in the alert colour.
    const bool heading = s.used < s.limit && s.estimate && *s.estimate > double(s.limit);
    drawFittingLine(p, x + 17, y + 91, inner, 15, pace, kLineSize, false,
                    heading ? p.colors().warning : p.colors().muted);
    // front() on an empty list would be undefined, and paceLine can return one.
    if (!pace.empty()) addText(f.ui.elements, pace.front(), "", {x + 17, y + 91, inner, 15});
}

}  // namespace vuko
