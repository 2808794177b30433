// Whole frames through the recording painter: frame, sidebar, pages and the
// hit list they register.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "desktop/palette.hpp"
#include "desktop/text_format.hpp"
#include "tests/desktop/frame_harness.hpp"

namespace vuko {
namespace {

// Both sizes keep a left edge of 238 and a gap of 14 between cards, so the expected numbers can be
// worked out again when the layout changes. Four cards at 770 are (770 - 308) / 4 = 115 wide, the
// half pixel dropped, and start 115 + 14 = 129 apart: 238, 367, 496, 625. At 1280 they are 243
// wide and 257 apart.
TEST(DrawScreen, LiveLayoutsAtTheTwoReferenceSizes) {
    struct Case {
        int32_t W, H;
        std::vector<int32_t> overviewCardX;
        int32_t overviewCardW;
        rect overviewChart, overviewBars;
        // Three cards share the row here instead of four, with the same gap of 14: at 1280 they
        // are 328 wide and 342 apart, giving 238, 580 and 922.
        std::vector<int32_t> trafficCardX;
        int32_t trafficCardW;
        rect trafficChart, trafficBars;
        // Empty where the window is too low for a third card, as at 770 x 580. At 1280 x 800 it
        // starts at 532, which is the upper pair's 286 + 234 plus a gap of 12.
        std::optional<rect> packetChart;
    };
    const Case cases[] = {
        {770, 580, {238, 367, 496, 625}, 115, {238, 286, 337, 195}, {589, 286, 153, 195},
         {238, 410, 582}, 158, {238, 286, 327, 130}, {579, 286, 162, 130}, std::nullopt},
        {1280, 800, {238, 495, 752, 1009}, 243, {238, 286, 679, 410}, {931, 286, 321, 410},
         {238, 580, 922}, 328, {238, 286, 659, 234}, {911, 286, 340, 234},
         rect{238, 532, 1014, 214}},
    };
    for (const Case& c : cases) {
        Frame overview(0);
        overview.paint(c.W, c.H);
        std::vector<int32_t> xs;
        for (const drawCall& card : overview.metricCards()) {
            xs.push_back(card.x);
            EXPECT_EQ(card.w, c.overviewCardW);
            EXPECT_EQ(card.y, 159);
        }
        EXPECT_EQ(xs, c.overviewCardX) << c.W;
        const auto overviewCards = overview.rounds(18);
        // An ASSERT, not an EXPECT: the next lines index both cards, so the test has to stop here
        // when one is missing.
        ASSERT_EQ(overviewCards.size(), 2u);
        EXPECT_EQ(rectOf(overviewCards[0]), c.overviewChart);
        EXPECT_EQ(rectOf(overviewCards[1]), c.overviewBars);

        Frame traffic(1);
        traffic.paint(c.W, c.H);
        // The vector is shared with the overview half above; without this the four overview
        // positions would stand before the traffic ones.
        xs.clear();
        for (const drawCall& card : traffic.metricCards()) {
            xs.push_back(card.x);
            EXPECT_EQ(card.w, c.trafficCardW);
            EXPECT_EQ(card.y, 160);
        }
        EXPECT_EQ(xs, c.trafficCardX) << c.W;
        const auto trafficCards = traffic.rounds(18);
        // The count proves both directions: the packet chart is there at the large size and is
        // absent, not merely squeezed, at the small one.
        ASSERT_EQ(trafficCards.size(), c.packetChart ? 3u : 2u);
        EXPECT_EQ(rectOf(trafficCards[0]), c.trafficChart);
        EXPECT_EQ(rectOf(trafficCards[1]), c.trafficBars);
        if (c.packetChart) {
            EXPECT_EQ(rectOf(trafficCards[2]), *c.packetChart);
        }
    }
}

// Runs once with each tab active, so every row is seen both marked and unmarked. The labels,
// glyphs and the literal 9 are in tab order; a new or moved tab has to be entered here too.
TEST(DrawScreen, SidebarMarksTheActiveTab) {
    const std::array<std::string, 9> labels = {"Genel Bakış", "Ağ Trafiği", "Windows Bilgileri",
                                               "Ağ Testleri", "Raporlar", "Ayarlar",
                                               "Veri Kullanımı", "Bağlantılar", "İnternet Kalitesi"};
    const std::array<std::string, 9> glyphs = {"◉", "⌁", "▣", "◇", "▤", "⚙", "⇅", "⇄", "≈"};
    for (int64_t active = 0; active < 9; ++active) {
        Frame f(active);
        f.paint(1230, 805);
        // Row tops at a height of 805 are 59 apart from 144 on: tab 0 is at 144, tab 8 at 144 +
        // 472 = 616.
        const int32_t top = 144 + 59 * int32_t(active);
        const auto nav = f.p.of(drawKind::round);
        // The active row is recognised by its fill colour, since its position is what the test
        // wants to check.
        const auto row = std::find_if(nav.begin(), nav.end(), [](const drawCall& c) {
            return c.colour == normalPalette().navActive;
        });
        ASSERT_NE(row, nav.end());
        EXPECT_EQ(rectOf(*row), (rect{11, top, 188, 44}));
        EXPECT_EQ(row->corner, 12);
        // Relies on paint order: the marker must be the next rounded shape after the row's fill.
        // Drawing another one between them breaks this lookup. With 7 above it and a height of 30,
        // another 7 remain below in the row of 44.
        const drawCall marker = *(row + 1);
        EXPECT_EQ(rectOf(marker), (rect{13, top + 7, 4, 30}));  // centred on the row
        EXPECT_EQ(marker.colour, normalPalette().accent);
        // find_if stops at the first match, so a second highlighted row would go unseen without
        // this count.
        EXPECT_EQ(std::count_if(nav.begin(), nav.end(),
                                [](const drawCall& c) { return c.colour == normalPalette().navActive; }),
                  1);
        for (int32_t i = 0; i < 9; ++i) {
            const int32_t y = 144 + 59 * i;
            const drawCall glyph = f.p.texts(glyphs[size_t(i)]).at(0);
            EXPECT_EQ(rectOf(glyph), (rect{30, y, 25, 44}));
            EXPECT_EQ(glyph.colour, normalPalette().accent);
            const drawCall label = f.p.texts(labels[size_t(i)]).at(0);
            EXPECT_EQ(rectOf(label), (rect{60, y, 130, 44}));
            EXPECT_EQ(label.bold, i == active);
            EXPECT_EQ(label.colour, i == active ? normalPalette().card : normalPalette().tabInactive);
            // The tabs have to be the first nine targets, in sidebar order, because the index of
            // the row is used as the index of the target. The target covers the whole row of 44,
            // not just the glyph and label.
            const uiTarget target = targetsOf(f.ui).at(size_t(i));
            EXPECT_EQ(target.name, "tab:" + std::to_string(i));
            EXPECT_EQ((rect{target.x, target.y, target.w, target.h}), (rect{11, y, 188, 44}));
        }
    }
}

// With the first row at 144, the last one ends at 144 + 8 * 58 + 44 = 652 in a window 660 high,
// and at 144 + 8 * 48 + 44 = 572 in one 580 high. The footer goes as soon as the rows need its
// space: counted from the bottom edge, its lines would start at 590 and 613 in the 660 window, on
// top of the last tabs.
TEST(DrawScreen, NineTabsKeepTheirPitchWhereTheHeightAllowsAndCloseUpEvenlyWhereNot) {
    struct Case {
        int32_t H, pitch;
        bool footer;
    } cases[] = {{805, 59, true}, {660, 58, false}, {600, 50, false}, {580, 48, false}};
    for (const Case& c : cases) {
        Frame f(8);
        f.paint(1230, c.H);
        std::vector<int32_t> tops;
        for (size_t i = 0; i < size_t(kTabCount); ++i) tops.push_back(targetsOf(f.ui).at(i).y);
        // Comparing each neighbouring pair, not just the first and last, shows that the squeeze is
        // spread evenly and no single gap takes the remainder.
        for (size_t i = 1; i < tops.size(); ++i) EXPECT_EQ(tops[i] - tops[i - 1], c.pitch) << c.H;
        EXPECT_LE(tops.back() + 44, c.H) << "the last tab fits at " << c.H;
        EXPECT_GE(c.pitch - 44, 4) << "tabs keep a gap at " << c.H;
        EXPECT_EQ(f.p.hasText("Sürüm 3.3.0"), c.footer) << c.H;
    }
    EXPECT_EQ(tabPitch(805), 59);
    EXPECT_EQ(tabPitch(580), 48);
    // A height of 300 gives the same 48 as 580, so the pitch stops shrinking there and rows of 44
    // never overlap.
    EXPECT_EQ(tabPitch(300), 48);
}

// Whole vectors are compared, so a changed order fails as much as a missing target. The tabs
// themselves are left out of the lists. The array has nine entries indexed by tab: raising
// kTabCount without adding a list would read past its end.
TEST(DrawScreen, HitListPerPageInRegistrationOrder) {
    using names = std::vector<std::string>;
    const std::array<names, 9> expected = {
        names{"adapter:Ethernet", "adapter:Wi-Fi", "adapter:vEthernet (WSL)"},
        // The traffic bars are 236 px tall: room for two rows.
        names{"adapter:Ethernet", "adapter:Wi-Fi", "adapter:"},
        names{"scan"},
        names{"ping", "dns", "trace", "port"},
        names{"export:html", "export:csv", "export:json", "openreports"},
        names{"autostart", "scan", "install"},
        names{"quota:open"},
        // The fixture's programs, by most established connections.
        names{"connections:copy", "connection:7124", "connection:4", "connection:2210", "connection:1832",
              "connection:5120", "connection:3090"},
        // Copying first, then the report's period and the report.
        names{"quality:copy", "quality:period:month", "quality:period:30days", "quality:report"},
    };
    for (int64_t tab = 0; tab < kTabCount; ++tab) {
        Frame f(tab);
        f.paint(1230, 805);
        EXPECT_EQ(f.pageTargets(), expected[size_t(tab)]) << tab;
    }
}

// 770 x 580 is the smallest size that gets a page; one pixel less in either direction gives the
// message instead. Zero and negative sizes must take the same way out before a layout is computed
// from them.
TEST(DrawScreen, SizeGuard) {
    struct Case {
        int32_t W, H;
        bool guard;
    };
    for (const Case c : {Case{769, 580, true}, Case{770, 579, true}, Case{0, 0, true},
                         Case{-4, 900, true}, Case{770, 580, false}, Case{1230, 805, false}}) {
        Frame f(4);
        f.paint(c.W, c.H);
        if (c.guard) {
            // Exactly two calls, background and message, so neither header, sidebar nor page may
            // have been started.
            ASSERT_EQ(f.p.calls.size(), 2u) << c.W << "x" << c.H;
            EXPECT_EQ(f.p.calls[0].kind, drawKind::box);
            EXPECT_EQ(rectOf(f.p.calls[0]), (rect{0, 0, c.W, c.H}));
            EXPECT_EQ(f.p.calls[0].colour, normalPalette().page);
            const drawCall t = f.p.calls[1];
            EXPECT_EQ(t.text, "Pencereyi biraz büyütün");
            // The width follows the window without a lower limit: 739 at 769, and -30 at 0, which
            // is passed to the painter as it is.
            EXPECT_EQ(rectOf(t), (rect{24, 20, c.W - 30, 80}));
            EXPECT_EQ(t.size, 20);
            EXPECT_TRUE(t.bold);
            EXPECT_TRUE(targetsOf(f.ui).empty());
        } else {
            EXPECT_FALSE(f.p.hasText("Pencereyi biraz büyütün"));
            // The nine tabs plus the four targets of the reports page: three exports and the
            // button that opens the folder.
            EXPECT_EQ(targetsOf(f.ui).size(), size_t(kTabCount) + 4);
        }
    }
}

// Both paints share one Frame and therefore one ui. Targets left over from the first would still
// answer clicks at places where the second shows nothing but the message.
TEST(DrawScreen, GuardEmptiesTheTargetsOfTheFrameBefore) {
    Frame f(3);
    f.paint(1230, 805);
    ASSERT_FALSE(targetsOf(f.ui).empty());
    f.paint(700, 805);
    EXPECT_TRUE(targetsOf(f.ui).empty());
}

// Two separate causes lead to the card: no sample at all, or a sample that is there but comes with
// a network error. The second case keeps the fixture's measurements, so it shows that the error
// alone is enough.
TEST(DrawScreen, WaitingCardOnTheLivePagesOnly) {
    struct Case {
        bool noSample;
        std::string netError;
    };
    for (const Case& c : {Case{true, ""}, Case{false, "PowerShell yanıt vermedi"}}) {
        for (int64_t tab = 0; tab < kTabCount; ++tab) {
            Frame f(tab);
            if (c.noSample) f.app->live = Live{};
            f.app->live.NetError = c.netError;
            f.ui.statusText = "Rapor kaydedildi: C:\\r.html";
            f.paint(1230, 805);
            // Tabs 0 and 1 show the live measurements. The other seven must paint normally, which
            // the status text proves: it appears there and is held back while the card is shown.
            const bool waiting = tab <= 1;
            EXPECT_EQ(f.p.hasText("Windows ağ ölçümleri alınıyor…"), waiting) << tab;
            EXPECT_EQ(f.p.hasText("Rapor kaydedildi: C:\\r.html"), !waiting) << tab;
            if (!waiting) continue;
            // The sidebar stays usable while waiting, but the page adds no targets of its own.
            EXPECT_EQ(targetsOf(f.ui).size(), size_t(kTabCount));
            const drawCall card = f.rounds(17).at(0);
            EXPECT_EQ(rectOf(card), (rect{238, 159, 964, 128}));
            EXPECT_EQ(rectOf(f.p.texts("Windows ağ ölçümleri alınıyor…").at(0)),
                      (rect{258, 180, 929, 40}));
            EXPECT_EQ(rectOf(f.p.texts("Grafikler güvenilir sayaç verisi geldikten sonra gösterilir.")
                                 .at(0)),
                      (rect{258, 222, 929, 24}));
            // Nothing below the card.
            EXPECT_EQ(f.p.calls.back().text,
                      "Grafikler güvenilir sayaç verisi geldikten sonra gösterilir.");
        }
    }
}

// The icon call is expected for a null handle as well; what changes is whether the monogram is
// drawn with it. The second handle is an arbitrary non-zero number that the recording painter
// merely notes.
TEST(DrawScreen, HeaderIconOrMonogram) {
    for (const IconHandle icon : {IconHandle(0), IconHandle(0x4711)}) {
        Frame f(2);
        f.paint(1230, 805, icon);
        const drawCall drawn = f.p.of(drawKind::icon).at(0);
        EXPECT_EQ((rect{drawn.x, drawn.y, drawn.w, drawn.h}), (rect{24, 16, 48, 48}));
        const auto monogram = f.p.texts("V");
        EXPECT_EQ(monogram.empty(), icon != 0);
        // The remaining checks index the monogram, which exists for the null handle alone.
        if (icon != 0) continue;
        EXPECT_EQ(rectOf(monogram[0]), (rect{34, 17, 40, 45}));
        EXPECT_EQ(monogram[0].size, 31);
        EXPECT_EQ(monogram[0].colour, normalPalette().card);
        const drawCall square = f.rounds(13).at(0);
        EXPECT_EQ(rectOf(square), (rect{24, 16, 49, 48}));
        EXPECT_EQ(square.colour, normalPalette().accent);
    }
}

// A size other than the usual 1230 x 805 shows which parts move. The live badge hangs on the right
// edge, 1000 - 151 = 849, and the footer lines on the bottom one, 760 - 70 = 690 and 760 - 47 =
// 713. Title and sidebar heading are set from the top left.
TEST(DrawScreen, HeaderAndFooterFollowTheWidthAndHeight) {
    Frame f(5);
    f.paint(1000, 760);
    EXPECT_EQ(rectOf(f.p.texts("Vuko Ruzedivoru Ağ ve Rurozi Zirazu").at(0)), (rect{90, 12, 660, 39}));
    EXPECT_EQ(rectOf(f.p.texts("Vuko Ruzedivoru  •  Yerel Windows analiz paneli").at(0)),
              (rect{91, 47, 420, 23}));
    EXPECT_EQ(rectOf(f.p.texts("●  Canlı izleme").at(0)), (rect{849, 22, 130, 36}));
    EXPECT_EQ(rectOf(f.p.texts("ZIRAZU MERKEZİ").at(0)), (rect{19, 104, 181, 30}));
    EXPECT_EQ(rectOf(f.p.texts("Rurozi ve Ağ Zirazu").at(0)), (rect{21, 690, 180, 24}));
    const drawCall version = f.p.texts("Sürüm 3.3.0").at(0);
    EXPECT_EQ(rectOf(version), (rect{21, 713, 180, 22}));
    EXPECT_EQ(version.colour, normalPalette().version);
    const auto boxes = f.p.of(drawKind::box);
    // Order matters, as later boxes cover earlier ones: page background first, then the header
    // strip, then the sidebar, which takes the rest of the height, 760 - 80 = 680.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(rectOf(boxes[0]), (rect{0, 0, 1000, 760}));
    EXPECT_EQ(rectOf(boxes[1]), (rect{0, 0, 1000, 80}));
    EXPECT_EQ(rectOf(boxes[2]), (rect{0, 80, 210, 680}));
}

TEST(DrawScreen, StatusBannerIsPaintedLastAndOnlyWhenSet) {
    for (const std::string status : {"", "Windows sistem taraması başlatıldı."}) {
        Frame f(3);
        f.ui.statusText = status;
        f.paint(1230, 805);
        EXPECT_EQ(f.p.hasText(status), !status.empty());
        if (status.empty()) continue;
        const auto& calls = f.p.calls;
        ASSERT_GE(calls.size(), 2u);
        // The last two calls must be the band and its text, so that page content cannot cover the
        // message. The band sits 67 above the bottom edge, 805 - 67 = 738, and is 1230 - 266 = 964
        // wide.
        const drawCall band = calls[calls.size() - 2], text = calls.back();
        EXPECT_EQ(rectOf(band), (rect{238, 738, 964, 28}));
        EXPECT_EQ(band.colour, normalPalette().highlight);
        EXPECT_EQ(text.text, status);
        EXPECT_EQ(rectOf(text), (rect{251, 738, 940, 28}));
        EXPECT_EQ(text.colour, normalPalette().teal);
    }
}

// Painting itself carries the notice from the app into the status text. The second paint uses the
// same Frame with a newer message in place, which a notice copied on every paint would overwrite.
TEST(DrawScreen, ALoadNoticeIsToldOnceInTheBanner) {
    Frame f;
    f.app->loadNotice = kFutureDaysNotice;
    f.paint(1230, 805);
    EXPECT_EQ(f.ui.statusText, kFutureDaysNotice);
    EXPECT_TRUE(f.p.hasText(kFutureDaysNotice));
    f.ui.statusText = "Veri kotası kapatıldı.";
    f.paint(1230, 805);
    EXPECT_EQ(f.ui.statusText, "Veri kotası kapatıldı.") << "told once, not again over a later message";
}

// A TCP count of 0 is still a measurement and is shown as "0"; just a missing count switches the
// fourth card to RAM. The status is matched without regard to case, so "Up", "up" and
// "Disconnected" count as 2 connected.
TEST(OverviewPage, FourthCardAndConnectedCount) {
    struct Case {
        std::optional<int64_t> tcp;
        std::vector<std::string> statuses;
        std::string caption, value, connected;
    };
    const Case cases[] = {
        {87, {"Up", "up", "Disconnected"}, "TCP bağlantısı", "87", "2"},
        {std::nullopt, {"Up", "Up", "up", "Down"}, "RAM", "%45.3", "3"},
        {0, {}, "TCP bağlantısı", "0", "0"},
    };
    for (const Case& c : cases) {
        Frame f(0);
        f.app->live.TCPCount = c.tcp;
        f.app->live.Adapters.clear();
        for (size_t i = 0; i < c.statuses.size(); ++i)
            f.app->live.Adapters.push_back(
                fixture::adapter("nic" + std::to_string(i), c.statuses[i], 1.25, 0.5, false, 0, 0));
        f.paint(1230, 805);
        // The card width repeats the layout's arithmetic: 922 / 4 = 230. With the gap of 14, card
        // 2 starts at 2 * 230 + 266 = 726 and card 3 at 3 * 230 + 280 = 970; captions are inset by
        // 31 and values by 17.
        const int32_t d = (1230 - 308) / 4;
        // Matching on x as well as text is needed because short values such as "0" or "2" may also
        // be drawn elsewhere in the frame.
        const auto at = [&](std::string_view s, int32_t x) {
            const auto found = f.p.texts(s);
            return std::any_of(found.begin(), found.end(), [&](const drawCall& t) { return t.x == x; });
        };
        EXPECT_TRUE(at(c.caption, 3 * d + 280 + 31)) << c.caption;
        EXPECT_TRUE(at(c.value, 3 * d + 280 + 17)) << c.value;
        EXPECT_TRUE(at(c.connected, 2 * d + 266 + 17)) << c.connected;
        // The total takes in adapters that are not up: three at 1.25 give 3.75 Mbps although one
        // of them is disconnected.
        const std::string total = c.statuses.empty() ? "0.00 Mbps"
                                                     : formatText("%.2f Mbps", 1.25 * double(c.statuses.size()));
        EXPECT_TRUE(f.p.hasText(total)) << total;
    }
}

// Checks for unwanted words, not for the wanted ones. The search finds them inside longer words
// too, so "taraması" fails on "tarama". Each tab is painted with the quota form closed and open,
// to reach the texts of both states.
TEST(DrawScreen, EveryPageSaysAdaptorForAnAdapterAndDenetimForAnAudit) {
    for (int64_t tab = 0; tab < kTabCount; ++tab) {
        for (const bool quotaForm : {false, true}) {
            Frame f(tab);
            f.ui.quotaForm.open = quotaForm;
            f.ui.selectedAdapter.clear();  // the form then says where one is chosen
            f.app->history.resize(2);
            f.paint(1230, 805);
            for (const drawCall& t : f.p.of(drawKind::text))
                for (const char* word : {"ağdaştırıcı", "tarama", "Tepe", "Kurulu bağlantı"})
                    EXPECT_EQ(t.text.find(word), std::string::npos) << "tab " << tab << ": " << t.text;
        }
    }
}

}  // namespace
}  // namespace vuko
