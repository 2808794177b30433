// Tabs 2 to 5: rows, output lines, the comparison card and the buttons.
#include <gtest/gtest.h>

#include "core/files.hpp"
#include "desktop/audit_pages.hpp"
#include "desktop/palette.hpp"
#include "tests/desktop/frame_harness.hpp"

namespace vuko {
namespace {

// The y of every text drawn at x.
std::vector<int32_t> rowsAt(const Frame& f, int32_t x) {
    // Keeps drawing order and does not sort, so a comparison with steps also checks that rows are
    // drawn from top to bottom.
    std::vector<int32_t> ys;
    for (const drawCall& c : f.p.of(drawKind::text))
        if (c.x == x) ys.push_back(c.y);
    return ys;
}

// Builds the expected row positions: steps(181, 38, 3) gives 181, 219 and 257. A count of 0 gives
// an empty list, which stands for a page without rows.
std::vector<int32_t> steps(int32_t first, int32_t step, int32_t count) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < count; ++i) out.push_back(first + step * i);
    return out;
}

TEST(WindowsInfoPage, RowsFitTheHeight) {
    struct Case {
        int32_t H;
        int32_t rows;
    };
    // The heights sit on both sides of a row's limit. The sixteenth row starts at 181 + 15 * 38 =
    // 751; it is left out at 865 and drawn at 866. At 1200 there is room for more, but the
    // fixture's audit has only 16 rows to show.
    for (const Case c : {Case{580, 8}, Case{805, 14}, Case{865, 15}, Case{866, 16}, Case{1200, 16}}) {
        Frame f(2);
        f.paint(1230, c.H);
        EXPECT_EQ(rowsAt(f, 259), steps(181, 38, c.rows)) << c.H;
        // The card starts at 161 and ends at 161 + H - 220, so it stays 59 pixels above the bottom
        // at each height.
        EXPECT_EQ(rectOf(f.rounds(17).at(0)), (rect{238, 161, 964, c.H - 220}));
        EXPECT_FALSE(f.p.hasText("Rurozi bilgileri toplanıyor. Sağ üstten denetim başlatın."));
    }
}

TEST(WindowsInfoPage, BlankRowsKeepTheirPlace) {
    Frame f(2);
    f.app->latest.OS = "  ";  // filtered out by the field listing itself
    f.paint(1230, 866);
    // Sixteen rows fit at this height, so 15 positions without a gap show that the blank field
    // takes up no row.
    EXPECT_EQ(rowsAt(f, 259), steps(181, 38, 15));
    EXPECT_EQ(f.p.texts("Ruzedivoru").at(0).y, 219);
    EXPECT_EQ(f.p.texts("Windows Derlemesi").at(0).y, 257);
}

TEST(WindowsInfoPage, BeforeTheFirstAuditInvitesOne) {
    Frame f(2);
    f.app->latest = Snapshot{};
    f.paint(1230, 805);
    EXPECT_TRUE(rowsAt(f, 259).empty());
    EXPECT_EQ(rectOf(f.p.texts("Rurozi bilgileri toplanıyor. Sağ üstten denetim başlatın.").at(0)),
              (rect{257, 180, 926, 40}));
    // Targets are listed in the order they were added, with the tabs first, so the scan button is
    // the last one here.
    const uiTarget scan = targetsOf(f.ui).back();
    EXPECT_EQ(scan.name, "scan");
    EXPECT_EQ((rect{scan.x, scan.y, scan.w, scan.h}), (rect{990, 107, 210, 37}));
}

TEST(NetworkTestsPage, OutputLines) {
    struct Case {
        bool running;
        std::string output;
        int32_t H;
        std::vector<std::string> shown;
    };
    // Holds seven lines worth showing among an empty line, a line of spaces and "Bilinmiyor", none
    // of which may take up a row. Both kinds of line end are mixed in.
    const std::string many = "a\r\n\r\nb\r\n  \r\nc\nBilinmiyor\nd\r\ne\nf\ng";
    // Rows start at 398 and are 23 apart. The sixth would start at 513, which is too low at height
    // 580 but fits at 600. A running test hides the old output. The hint appears only for empty
    // output: text made of line ends alone draws nothing at all.
    const Case cases[] = {
        {false, many, 580, {"a", "b", "c", "d", "e"}},
        {false, many, 600, {"a", "b", "c", "d", "e", "f"}},
        {false, many, 1000, {"a", "b", "c", "d", "e", "f", "g"}},
        {true, many, 805, {"Test çalışıyor…"}},
        {false, "", 805, {"Ağ testi sonucunu burada göreceksiniz."}},
        {false, "\r\n\r\n", 805, {}},
    };
    for (const Case& c : cases) {
        Frame f(3);
        f.ui.diagRunning = c.running;
        f.ui.diagOutput = c.output;
        f.paint(1230, c.H);
        std::vector<std::string> shown;
        std::vector<int32_t> ys;
        for (const drawCall& t : f.p.of(drawKind::text)) {
            // The output lines are the only texts expected at x 255, so this skips titles and
            // button labels.
            if (t.x != 255) continue;
            shown.push_back(t.text);
            ys.push_back(t.y);
            // The fourth value is the font size, not a height; rect only serves to compare four
            // numbers at once.
            EXPECT_EQ((rect{t.x, t.w, t.h, int32_t(t.size)}), (rect{255, 930, 21, 12}));
        }
        EXPECT_EQ(shown, c.shown) << c.H;
        EXPECT_EQ(ys, steps(398, 23, int32_t(c.shown.size())));
    }
}

TEST(NetworkTestsPage, TestButtonsShareTheWidth) {
    struct Case {
        int32_t W;
        std::array<int32_t, 4> x;
        int32_t w;
    };
    // The buttons share W - 266 with three gaps of 10. For 1280 that is (1014 - 30) / 4 = 246. For
    // 770 it is (504 - 30) / 4 = 118.5, cut to 118, and the next button starts 128 further on.
    for (const Case& c : {Case{1280, {238, 494, 750, 1006}, 246}, Case{770, {238, 366, 494, 622}, 118}}) {
        Frame f(3);
        f.paint(c.W, 805);
        // Stops the test unless there are exactly four targets after the tabs, since the loop
        // below indexes them.
        ASSERT_EQ(targetsOf(f.ui).size(), size_t(kTabCount) + 4);
        for (size_t i = 0; i < 4; ++i) {
            const uiTarget b = targetsOf(f.ui)[kTabCount + i];
            EXPECT_EQ((rect{b.x, b.y, b.w, b.h}), (rect{c.x[i], 316, c.w, 43})) << b.name;
        }
        EXPECT_EQ(rectOf(f.rounds(16).at(0)), (rect{238, 158, c.W - 266, 136}));
        EXPECT_EQ(rectOf(f.rounds(16).at(1)), (rect{238, 382, c.W - 266, 805 - 442}));
    }
}

TEST(ReportsPage, ComparisonCardNeedsTwoAuditsAndHeight) {
    struct Case {
        int32_t H;
        size_t audits;
        bool identical;
        std::vector<std::string> rows;  // texts at x = 258 below the card title
    };
    const std::string os = "İşletim Rurozii: Microsoft Windows 10 Pro  →  Microsoft Windows 11 Pro";
    const std::string dns = "DNS: 192.168.1.1  →  1.1.1.1, 8.8.8.8";
    // The card appears from height 691 on and has room for two rows there; at 716 a third fits. A
    // changed program version gives two rows, one for the added version and one for the removed
    // one, as Firefox does at height 1000.
    const Case cases[] = {
        {690, 2, false, {}},
        {691, 2, false, {os, dns}},
        {716, 2, false, {os, dns, "Eklenen/değişen yazılım: Mozilla Firefox (x64 tr) 123.0"}},
        {1000, 2, false,
         {os, dns, "Eklenen/değişen yazılım: Mozilla Firefox (x64 tr) 123.0",
          "Eklenen/değişen yazılım: Visual Studio Code 1.87.0",
          "Kaldırılan/değişen yazılım: Mozilla Firefox (x64 tr) 122.0"}},
        {1000, 1, false, {}},
        {691, 2, true, {"Son iki denetimde değişiklik saptanmadı."}},
    };
    for (const Case& c : cases) {
        Frame f(4);
        // Cutting the history to one audit leaves nothing to compare, so the card must be missing
        // even at height 1000.
        f.app->history.resize(c.audits);
        if (c.identical) {
            f.app->history[0] = fixture::newerAudit();
            // Both audits now have the same content but different times. The time alone must not
            // count as a change.
            f.app->history[0].At = fixture::at(2025, 3, 1, 8, 0, 0);
        }
        f.paint(1230, c.H);
        const bool card = c.H >= 691 && c.audits >= 2;
        EXPECT_EQ(f.p.hasText("Önceki denetimle karşılaştırma"), card) << c.H;
        std::vector<std::string> rows;
        // The card title is also at x 258, but at y 518 with height 31, so the bound of 552 leaves
        // it out.
        for (const drawCall& t : f.p.of(drawKind::text))
            if (t.x == 258 && t.y >= 552) rows.push_back(t.text);
        EXPECT_EQ(rows, c.rows) << c.H;
        if (!card) continue;
        const auto cards = f.rounds(16);
        // The comparison card is drawn after the page's other cards, so it is the last one. It
        // ends at 512 + H - 580, which is 68 above the bottom.
        EXPECT_EQ(rectOf(cards.back()), (rect{238, 512, 964, c.H - 580}));
        EXPECT_EQ(rectOf(f.p.texts("Önceki denetimle karşılaştırma").at(0)), (rect{258, 518, 929, 31}));
    }
}

TEST(ReportsPage, LastAuditTimeAndFolder) {
    for (const bool audited : {true, false}) {
        Frame f(4);
        // The zero time stands for no audit yet. Its line is then left out, but the folder line
        // and the buttons below must not move up, so both passes check them at the same places.
        if (!audited) f.app->lastScan = ZonedTime{};
        f.paint(1230, 805);
        const auto last = f.p.textsStarting("Son denetim: ");
        EXPECT_EQ(last.size(), audited ? 1u : 0u);
        if (audited) {
            EXPECT_EQ(last[0].text, "Son denetim: 05.03.2025 14:06");
            EXPECT_EQ(rectOf(last[0]), (rect{261, 346, 914, 27}));
        }
        const drawCall folder = f.p.textsStarting("Kayıt yeri: ").at(0);
        EXPECT_EQ(folder.text, "Kayıt yeri: " + joinPath(f.app->base, "reports"));
        EXPECT_EQ(rectOf(folder), (rect{261, 379, 914, 25}));
        // The three upper buttons are 180 wide with gaps of 16: 261 + 196 = 457 and 457 + 196 =
        // 653.
        const std::array<rect, 4> buttons = {rect{261, 276, 180, 44}, rect{457, 276, 180, 44},
                                             rect{653, 276, 180, 44}, rect{261, 450, 240, 42}};
        for (size_t i = 0; i < 4; ++i) {
            const uiTarget b = targetsOf(f.ui)[kTabCount + i];
            EXPECT_EQ((rect{b.x, b.y, b.w, b.h}), buttons[i]) << b.name;
        }
    }
}

TEST(SettingsPage, AutostartLabelFollowsTheSetting) {
    for (const bool on : {true, false}) {
        Frame f(5);
        f.app->cfg.AutoStart = on;
        f.paint(1230, 805);
        const std::string label = on ? "Windows başlangıcı: Açık" : "Windows başlangıcı: Kapalı";
        // The label is inset by 11 on both sides of its button: 258 + 11 = 269 and 280 - 22 = 258.
        EXPECT_EQ(rectOf(f.p.texts(label).at(0)), (rect{269, 255, 258, 43}));
        const std::array<rect, 3> buttons = {rect{258, 255, 280, 43}, rect{258, 317, 280, 43},
                                             rect{258, 386, 300, 43}};
        for (size_t i = 0; i < 3; ++i) {
            const uiTarget b = targetsOf(f.ui)[kTabCount + i];
            EXPECT_EQ((rect{b.x, b.y, b.w, b.h}), buttons[i]) << b.name;
        }
        // The item as the tray menu spells it.
        EXPECT_TRUE(f.p.hasText("Programı kapatmak için tepsi simgesine sağ tıklayıp “Programdan çık”ı seçin."));
    }
}

TEST(SettingsPage, MetricsEndpointLine) {
    struct Case {
        std::string listen;
        std::vector<std::string> allow;
        std::string line;
    };
    const Case cases[] = {
        {"", {}, "Prometheus ölçüm ucu: kapalı"},
        {"127.0.0.1:9478", {}, "Prometheus ölçüm ucu: http://127.0.0.1:9478/metrics"},
        {"192.168.1.5:9478", {"192.168.1.10"}, "Prometheus ölçüm ucu: http://192.168.1.5:9478/metrics"},
        {"0.0.0.0:9478", {}, "Prometheus ölçüm ucu: açılmadı, izin verilen adres listesi boş"},
    };
    for (const Case& c : cases) {
        Frame f(5);
        f.app->cfg.MetricsListen = c.listen;
        f.app->cfg.MetricsAllow = c.allow;
        f.paint(1230, 805);
        const auto lines = f.p.texts(c.line);
        ASSERT_EQ(lines.size(), 1u) << c.listen;
        EXPECT_EQ(rectOf(lines[0]), (rect{258, 436, 919, 18}));
    }
}

TEST(TestOutputLines, SplitsAtLineFeedsWithoutCarriageReturns) {
    using lines = std::vector<std::string>;
    // A line feed at the end leaves an empty last entry. The split keeps it; blank lines are
    // dropped later, when the page draws its rows.
    EXPECT_EQ(testOutputLines(false, "a\r\nb\r\n"), (lines{"a", "b", ""}));
    // A lone carriage return is removed without starting a new line.
    EXPECT_EQ(testOutputLines(false, "x\ry"), (lines{"xy"}));
    EXPECT_EQ(testOutputLines(false, ""), (lines{"Ağ testi sonucunu burada göreceksiniz."}));
    EXPECT_EQ(testOutputLines(true, "eski"), (lines{"Test çalışıyor…"}));
    // ping's statistics lines hold tabs; a font would draw boxes for them.
    EXPECT_EQ(testOutputLines(false, "Ping\tstatistics:\r\n\x07\tA"),
              (lines{"Ping    statistics:", "        A"}));
}

}  // namespace
}  // namespace vuko
