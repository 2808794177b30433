// The data-quota card and form of the usage page: what they say, in which
// colour, and that every text is whole and apart at the smallest, the
// usual and a full-HD client area.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "desktop/frame.hpp"
#include "desktop/palette.hpp"
#include "desktop/quota_card.hpp"
#include "desktop/quota_form.hpp"
#include "tests/desktop/frame_harness.hpp"

namespace vuko {
namespace {

// Paints the usage page into a recording painter under many quota settings and checks the recorded
// calls instead of pixels. A test makes a QuotaFrame, changes its app settings or interface state,
// calls paint, and only then queries the calls, since a query sees nothing but what painting
// recorded. The card, bar and form carry no names there, so they are found by their shape. The
// size loops repeat the layout checks from the narrow client area, where shorter wordings are
// accepted, up to the widest.
struct clientSize {
    int32_t W, H;
};
constexpr clientSize kSizes[] = {{770, 580}, {1230, 805}, {1920, 1080}};

std::string sizeName(const clientSize& s) { return std::to_string(s.W) + "x" + std::to_string(s.H); }

// Starts on the usage tab with the fixture's own settings. The queries below are const and read
// what the last paint left, so settings changed afterwards do not show in them.
struct QuotaFrame : Frame {
    QuotaFrame() : Frame(tabIndex(Tab::usage)) {}

    // The card that holds the "Kotayı ayarla" target.
    drawCall card() const {
        const std::vector<uiTarget> targets = targetsOf(ui);
        // Looks for the command key, not the button's label, so a change of wording does not lose
        // the card. Only the left edge of the target is compared with the card's span.
        const auto target = std::find_if(targets.begin(), targets.end(),
                                         [](const uiTarget& b) { return b.name == "quota:open"; });
        for (const drawCall& c : rounds(16))
            if (target != targets.end() && c.h == 107 && target->x > c.x && target->x < c.x + c.w) return c;
        // An empty call has height 0, so the caller's check for 107 fails when no card was found.
        return {};
    }
    std::vector<drawCall> textsIn(const drawCall& r) const {
        std::vector<drawCall> out;
        // Takes only texts wholly within r. One that crosses an edge is not returned, which is why
        // the caller also asks for a minimum number.
        for (const drawCall& c : p.of(drawKind::text))
            if (c.x >= r.x && c.y >= r.y && c.x + c.w <= r.x + r.w && c.y + c.h <= r.y + r.h) out.push_back(c);
        return out;
    }
    // The bar's track and its filled part.
    std::vector<drawCall> bar() const {
        std::vector<drawCall> out;
        // The tests index this result: [0] is the track and [1] the filled part. It is empty when
        // there is no quota.
        for (const drawCall& c : rounds(3))
            if (c.h == 6) out.push_back(c);
        return out;
    }
    // For lines whose ending depends on the card's width or on whether an estimate is given.
    bool hasTextStarting(std::string_view start) const { return !p.textsStarting(std::string(start)).empty(); }
};

// Being clear on one axis is enough, and touching edges count as apart: a box at x 0 with width 10
// does not meet one at x 10.
bool apart(const drawCall& a, const drawCall& b) {
    return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
}

// The quota states the card shows, over the fixture's days: 21.4 GB used
// since 15 February.
struct QuotaCase {
    const char* name;
    // Runs on a fresh frame before it is painted, so whatever a case does not set stays as the
    // fixture has it.
    std::function<void(App&, DesktopState&)> set;
};
// The case with an empty body keeps the fixture's limit of 30 GB, where 21.4 GB is 71 %. A limit
// of 25 makes it 85 % and a limit of 20 makes it 107 %.
const QuotaCase kCases[] = {
    {"no quota", [](App& app, DesktopState&) { app.cfg.DataLimitGB = 0; }},
    {"below 80 %, heading over", [](App&, DesktopState&) {}},
    {"past 80 %", [](App& app, DesktopState&) { app.cfg.DataLimitGB = 25; }},
    {"past 100 %", [](App& app, DesktopState&) { app.cfg.DataLimitGB = 20; }},
    {"first day of the cycle", [](App& app, DesktopState&) { app.cfg.DataLimitStartDay = 5; }},
    {"one adapter with a long name",
     [](App& app, DesktopState& ui) {
         app.cfg.DataLimitAdapter = "Intel(R) Wi-Fi 6 AX201 160MHz Kablosuz Bağlantı";
         ui.selectedAdapter = "Wi-Fi";
     }},
    {"one adapter not seen in the cycle",
     [](App& app, DesktopState&) { app.cfg.DataLimitAdapter = "Intel(R) Ethernet Connection I219-V 3"; }},
    {"form", [](App&, DesktopState& ui) { ui.quotaForm.open = true; }},
    {"form refusing both boxes, three adapters",
     [](App& app, DesktopState& ui) {
         // The form's choice, the page's selection and the saved setting name three different
         // adapters, so no two of them fall together into one choice.
         ui.quotaForm = {true, "Ethernet", true, true};
         ui.selectedAdapter = "Wi-Fi";
         app.cfg.DataLimitAdapter = "vEthernet (WSL)";
     }},
};

TEST(QuotaCard, EveryTextWholeInsideItsCardAndApartAtEverySize) {
    for (const QuotaCase& c : kCases) {
        for (const clientSize s : kSizes) {
            SCOPED_TRACE(std::string(c.name) + " at " + sizeName(s));
            // A new frame for each pair of case and size, so no setting carries over to the next.
            QuotaFrame f;
            c.set(*f.app, f.ui);
            f.paint(s.W, s.H);
            const drawCall card = f.card();
            // Must stop the test here: with an empty card the loop over its texts could have
            // nothing to check and would pass.
            ASSERT_EQ(card.h, 107);
            // The form's right edge is the same: 238 + (W - 266) = W - 28, so 742 at the smallest
            // width.
            EXPECT_LE(card.x + card.w, s.W - 28);
            const std::vector<drawCall> texts = f.textsIn(card);
            ASSERT_GE(texts.size(), 5u);
            for (const drawCall& t : texts) {
                // Nothing in the card is cut: each line is said in a way that fits.
                EXPECT_LE(recordingPainter::measureText(t.text, t.size, t.bold), t.w) << t.text;
                // A text already shortened with an ellipsis can measure within its width, so the
                // check above would not notice it.
                EXPECT_EQ(t.text.find("…"), std::string::npos) << t.text;
            }
            std::vector<drawCall> page;  // every text of the page
            // 238 is also the form's left edge; texts further left or above 98 are not compared.
            for (const drawCall& t : f.p.of(drawKind::text))
                if (t.x >= 238 && t.y >= 98) page.push_back(t);
            for (size_t i = 0; i < page.size(); ++i) {
                EXPECT_LE(page[i].x + page[i].w, s.W) << page[i].text;
                EXPECT_LE(page[i].y + page[i].h, s.H) << page[i].text;
                // Starts after i so that each pair is checked once and no text is compared with
                // itself, which would never be apart.
                for (size_t j = i + 1; j < page.size(); ++j)
                    EXPECT_TRUE(apart(page[i], page[j])) << "'" << page[i].text << "' and '" << page[j].text << "'";
            }
        }
    }
}

TEST(QuotaCard, TheCyclesFiguresFromTheSameDays) {
    QuotaFrame f;
    // The fixture's limit is 30 GB, or 30,720 MiB. Less 20,900 + 1,045 = 21,945 it leaves 8,775,
    // which over 10 days is 877.5 a day; GB and MB on the card are thus counted in steps of 1024.
    f.paint(1920, 1080);
    // 19 days from 15 February: 20,900 MiB on Ethernet and 1,045 on Wi-Fi.
    for (const char* text : {"Veri kotası · tüm adaptörler · 15.02–14.03", "21.4 GB / 30.0 GB", "%71",
                             "Kalan 8.6 GB · 10 gün kaldı",
                             // 8.6 GB over 10 days; 21.4 GB in 18.59 of 28 days.
                             "Günde en çok 877.5 MB · bu hızla dönem sonunda 32.3 GB"})
        EXPECT_TRUE(f.p.hasText(text)) << text;
    // Heading over the limit: the pace in the warning colour.
    EXPECT_EQ(f.p.texts("Günde en çok 877.5 MB · bu hızla dönem sonunda 32.3 GB").at(0).colour, normalPalette().warning);

    // Narrower cards say the same shorter, never cut.
    QuotaFrame small;
    small.paint(770, 580);
    EXPECT_TRUE(small.p.hasText("21.4 GB / 30.0 GB"));
    // Only the start is fixed, because the rest of the line is what a narrow card shortens.
    EXPECT_TRUE(small.hasTextStarting("Günde"));
    EXPECT_TRUE(small.p.hasText("Bugün"));
    EXPECT_FALSE(small.p.hasText("Bu ay")) << "this month gives its place to the quota";
    EXPECT_TRUE(small.p.hasText("Mart 2025")) << "and stays in the month table";
}

TEST(QuotaCard, TheBarIsGreenThenTheWarningThenTheAlertColour) {
    const struct {
        double limit;
        ColorRef bar;
        // Cut down, not rounded: 21.43 of 25 GB is 85.7 % and reads %85.
        const char* percent;
        const char* left;
        double fill;  // of the 434-pixel track: used (21.43 GB) / limit
    } cases[] = {
        {30, normalPalette().green, "%71", "Kalan 8.6 GB · 10 gün kaldı", 310},
        {26.8, normalPalette().green, "%79", "Kalan 5.4 GB · 10 gün kaldı", 347},  // 79.97 %: not yet 80
        {25, normalPalette().warning, "%85", "Kalan 3.6 GB · 10 gün kaldı", 372},
        {20, normalPalette().alert, "%107", "Kota 1.4 GB aşıldı · 10 gün kaldı", 434},  // full, not past it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        QuotaFrame f;
        f.app->cfg.DataLimitGB = c.limit;
        f.paint(1230, 805);
        const std::vector<drawCall> bar = f.bar();
        ASSERT_EQ(bar.size(), 2u);
        EXPECT_EQ(bar[0].colour, normalPalette().barTrack);
        EXPECT_EQ(bar[1].colour, c.bar);
        EXPECT_EQ(bar[0].w, 434);
        // 434 × 21.43 / 30 is 310. With a limit of 20 the same sum gives 465, which is held at the
        // track's 434. One pixel is allowed for rounding.
        EXPECT_NEAR(bar[1].w, c.fill, 1.0);
        EXPECT_TRUE(f.p.hasText(c.percent)) << c.percent;
        EXPECT_TRUE(f.p.hasText(c.left)) << c.left;
    }
    // Asks quotaColour directly, without a painted frame, to stand exactly on each side of a
    // threshold. Both thresholds belong to the higher colour: 800 of 1000 is already the warning
    // and 1000 the alert.
    const struct {
        uint64_t used;  // of 1000 bytes
        ColorRef colour;
    } edges[] = {{799, normalPalette().green}, {800, normalPalette().warning}, {999, normalPalette().warning}, {1000, normalPalette().alert}};
    for (const auto& e : edges) {
        QuotaStatus s;
        s.limit = 1000;
        s.used = e.used;
        EXPECT_EQ(quotaColour(normalPalette(), s), e.colour) << e.used;
    }
}

// Whole percents and the 80 % and 100 % colours from the bytes themselves:
// 29 GB of 100 GB is %29, not floor(0.29 * 100) = 28.
TEST(QuotaCard, APercentAndAColourAtAWholePercentAreExact) {
    constexpr uint64_t kGiB = uint64_t{1} << 30;
    const struct {
        uint64_t used, limit;  // GB
        const char* percent;
        ColorRef bar;
    } cases[] = {
        {29, 100, "%29", normalPalette().green}, {57, 100, "%57", normalPalette().green},  {80, 100, "%80", normalPalette().warning},
        {100, 100, "%100", normalPalette().alert}, {28, 35, "%80", normalPalette().warning}, {35, 35, "%100", normalPalette().alert},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.used) + " GB of " + std::to_string(c.limit));
        QuotaFrame f;
        // Drops the fixture's days, whose 21.43 GB would otherwise be added to the figures of each
        // case.
        f.app->usage = TrafficUsage{};
        // The second part is the total less the first, so the two add up to exactly the used bytes
        // whatever the division drops. The date lies inside the cycle of 15.02–14.03.
        addToDay(f.app->usage, "2025-03-01", {"Ethernet", c.used * kGiB / 2, c.used * kGiB - c.used * kGiB / 2});
        f.app->cfg.DataLimitGB = double(c.limit);
        f.paint(1230, 805);
        EXPECT_TRUE(f.p.hasText(c.percent)) << c.percent;
        const std::vector<drawCall> bar = f.bar();
        ASSERT_EQ(bar.size(), 2u);
        EXPECT_EQ(bar[1].colour, c.bar);
    }
}

TEST(QuotaCard, NoEstimateOnTheFirstDayAndAnAdaptersQuotaSaysWhichAdapter) {
    QuotaFrame first;
    first.app->cfg.DataLimitStartDay = 5;  // the cycle starts today
    first.paint(1920, 1080);
    // Today only: 165 MiB of 30 GB.
    EXPECT_TRUE(first.p.hasText("165.0 MB / 30.0 GB"));
    // 30,720 MiB less 165 leaves 30,555, and a 31st of that is 985.6; today counts as one of the
    // days.
    EXPECT_TRUE(first.p.hasText("Günde en çok 985.6 MB"));  // 29.8 GB over 31 days
    // The dot is what joins the estimate to the allowance, so its absence shows that no estimate
    // follows.
    EXPECT_FALSE(first.hasTextStarting("Günde en çok 985.6 MB ·"));

    QuotaFrame wifi;
    wifi.app->cfg.DataLimitAdapter = "Wi-Fi";
    wifi.paint(1920, 1080);
    EXPECT_TRUE(wifi.p.hasText("Veri kotası · Wi-Fi · 15.02–14.03"));
    EXPECT_TRUE(wifi.p.hasText("1.0 GB / 30.0 GB"));  // 19 × 55 MiB
}

TEST(QuotaCard, AnAdapterNotSeenInTheCycleIsNamedInTheAlertColour) {
    QuotaFrame f;
    f.app->cfg.DataLimitAdapter = "Ethernet 3";  // the fixture's days hold Ethernet and Wi-Fi
    f.paint(1920, 1080);
    const std::vector<drawCall> named = f.p.textsStarting("“Ethernet 3” adaptörü bu dönemde görülmedi");
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].colour, normalPalette().alert);
    EXPECT_FALSE(f.hasTextStarting("Günde")) << "no allowance from a count that stays at 0";

    // The counterpart: an adapter that does have traffic in the cycle gets no such notice.
    QuotaFrame wifi;
    wifi.app->cfg.DataLimitAdapter = "Wi-Fi";
    wifi.paint(1920, 1080);
    EXPECT_FALSE(wifi.hasTextStarting("“Wi-Fi”"));
}

TEST(QuotaCard, WithoutAQuotaItOffersOne) {
    QuotaFrame f;
    f.app->cfg.DataLimitGB = 0;
    f.paint(1230, 805);
    EXPECT_TRUE(f.p.hasText("Kota ayarlanmadı"));
    EXPECT_TRUE(f.p.hasText("Kotayı ayarla"));
    // Without a limit there is no share to draw, so the track is missing as well as the filled
    // part.
    EXPECT_TRUE(f.bar().empty());
    EXPECT_EQ(f.pageTargets(), (std::vector<std::string>{"quota:open"}));
}

TEST(QuotaForm, InPlaceOfTheChartsWithItsBoxesClearOfEveryText) {
    for (const clientSize s : kSizes) {
        SCOPED_TRACE(sizeName(s));
        QuotaFrame f;
        f.ui.quotaForm.open = true;
        f.ui.selectedAdapter = "Wi-Fi";
        f.paint(s.W, s.H);
        EXPECT_FALSE(f.p.hasText("Son 30 gün"));
        EXPECT_FALSE(f.p.hasText("Son 12 ay"));
        const std::vector<drawCall> forms = f.rounds(18);
        ASSERT_EQ(forms.size(), 1u);
        const drawCall& form = forms[0];
        // At 770x580 the form is 504 wide, and its height of 580 - 390 = 190 is raised to 195. At
        // 1230x805 it is 964 by 415.
        EXPECT_EQ(rectOf(form), (rect{238, kUsageChartsTop, s.W - 266, std::max(s.H - 390, 195)}));
        // The order matters in this comparison. The key with nothing after "quota:adapter:" is the
        // choice of all adapters.
        EXPECT_EQ(f.pageTargets(), (std::vector<std::string>{"quota:open", "quota:adapter:", "quota:adapter:Wi-Fi",
                                                             "quota:save", "quota:close", "adapter:"}));
        std::vector<drawCall> placed;  // the boxes and the form's targets
        // The boxes are computed for the same client size instead of being read from the targets.
        // Their text stays empty, which the label check below relies on.
        for (const PixelRect& b : {quotaLimitBoxRect(pageRect(s.W, s.H)), quotaStartDayBoxRect(pageRect(s.W, s.H))}) {
            drawCall c;
            c.x = b.x, c.y = b.y, c.w = b.w, c.h = b.h;
            placed.push_back(c);
        }
        // "quota:open" is left out because it belongs to the card, not to the form.
        for (const uiTarget& b : targetsOf(f.ui))
            if (b.name.rfind("quota:", 0) == 0 && b.name != "quota:open") {
                drawCall c;
                c.x = b.x, c.y = b.y, c.w = b.w, c.h = b.h, c.text = b.name;
                placed.push_back(c);
            }
        for (size_t i = 0; i < placed.size(); ++i) {
            const drawCall& a = placed[i];
            EXPECT_TRUE(a.x >= form.x && a.y >= form.y && a.x + a.w <= form.x + form.w && a.y + a.h <= form.y + form.h)
                << a.text;
            for (size_t j = i + 1; j < placed.size(); ++j) EXPECT_TRUE(apart(a, placed[j])) << a.text;
            for (const drawCall& t : f.p.of(drawKind::text)) {
                // A target's own label lies on top of it and is told by an equal top and a start
                // within its width. A box has no label, so any text that meets it fails.
                const bool ownLabel = !a.text.empty() && t.y == a.y && t.x >= a.x && t.x < a.x + a.w;
                EXPECT_TRUE(ownLabel || apart(a, t)) << "box or target " << a.text << " and '" << t.text << "'";
            }
        }
    }
}

TEST(QuotaForm, ARefusedEntrySaysWhatIsAccepted) {
    for (const clientSize s : kSizes) {
        SCOPED_TRACE(sizeName(s));
        QuotaFrame f;
        f.ui.quotaForm.open = true;
        f.paint(s.W, s.H);
        EXPECT_TRUE(f.p.texts(kQuotaLimitRefusal.back()).empty());
        f.ui.quotaForm.limitRefused = f.ui.quotaForm.startDayRefused = true;
        f.paint(s.W, s.H);
        // Each refusal has several wordings for different widths; exactly one of them may be on
        // the page.
        for (const std::vector<std::string>* ways : {&kQuotaLimitRefusal, &kQuotaStartDayRefusal}) {
            std::vector<drawCall> said;
            for (const std::string& way : *ways)
                for (const drawCall& c : f.p.texts(way)) said.push_back(c);
            ASSERT_EQ(said.size(), 1u) << ways->back();
            EXPECT_EQ(said[0].colour, normalPalette().alert);
            EXPECT_TRUE(said[0].whole) << said[0].text;
            // Whichever wording was chosen must still name the bound: 1000000 for the limit or 28
            // for the day.
            EXPECT_NE(said[0].text.find(ways == &kQuotaLimitRefusal ? "1000000" : "28"), std::string::npos);
        }
    }
    // A limit too small, or written with a thousands separator, is told as such.
    for (const QuotaLimitRefusal why : {QuotaLimitRefusal::BelowMinimum, QuotaLimitRefusal::ThousandsSeparator})
        for (const clientSize s : kSizes) {
            QuotaFrame f;
            f.ui.quotaForm.open = f.ui.quotaForm.limitRefused = true;
            f.ui.quotaForm.limitRefusal = why;
            f.paint(s.W, s.H);
            std::vector<drawCall> said;
            for (const std::string& way : quotaLimitRefusalText(why))
                for (const drawCall& c : f.p.texts(way)) said.push_back(c);
            ASSERT_EQ(said.size(), 1u) << sizeName(s);
            EXPECT_EQ(said[0].colour, normalPalette().alert);
            EXPECT_TRUE(said[0].whole) << said[0].text;
            // From 1230 wide the first wording has to fit; a narrower form may fall back to a
            // later one.
            if (s.W >= 1230) EXPECT_EQ(said[0].text, quotaLimitRefusalText(why).front());
        }
    // The loops above compare with this function's own answers and would accept any wording, so
    // the text itself is pinned here.
    EXPECT_EQ(quotaLimitRefusalText(QuotaLimitRefusal::BelowMinimum).front(), "En az 0,01 GB yazın");
    EXPECT_EQ(quotaLimitRefusalText(QuotaLimitRefusal::ThousandsSeparator).front(),
              "Binlik ayırıcı kullanmayın: 1000 ya da 1,5 gibi yazın");

    QuotaFrame f;
    f.ui.quotaForm.open = true;
    // The adapter chosen in the form is marked; the traffic page's choice is offered.
    f.ui.quotaForm.adapter = "";
    // Differs from the form's empty choice, so one entry is painted as chosen and the other as
    // merely offered.
    f.ui.selectedAdapter = "Ethernet";
    f.paint(770, 580);
    EXPECT_TRUE(f.p.hasText("● Tüm adaptörler"));
    EXPECT_TRUE(f.p.hasText("○ Ethernet"));
}

}  // namespace
}  // namespace vuko
