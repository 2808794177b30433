// The GDI painter under Wine: pixels, object lifetimes and the text rules.
#include <gtest/gtest.h>

#include <mutex>

#include "desktop/frame.hpp"
#include "desktop/gdi_painter_windows.hpp"
#include "desktop/palette.hpp"
#include "tests/desktop/dashboard_fixture.hpp"
#include "tests/desktop/offscreen_bitmap_windows.hpp"

namespace vuko {
namespace {

// All three colour bytes are equal, so the order of red and blue in a ColorRef does not matter.
constexpr uint32_t kWhite = 0x00FFFFFF;

// The box at 10,10 sized 20 by 30 covers x 10 to 29 and y 10 to 39, which is why the probes sit on
// 29,39 and just past it on either side.
TEST(GdiPainter, BoxAndRoundFillTheirRectangleOnly) {
    offscreenBitmap bmp(120, 80);
    ASSERT_TRUE(bmp.ok());
    bmp.fill(kWhite);
    GdiPainter p(bmp.dc());
    p.box(10, 10, 20, 30, normalPalette().orange);
    p.round(50, 10, 40, 40, 12, normalPalette().accent);
    EXPECT_EQ(bmp.pixel(10, 10), normalPalette().orange);
    EXPECT_EQ(bmp.pixel(29, 39), normalPalette().orange);
    EXPECT_EQ(bmp.pixel(30, 39), kWhite);  // right and bottom edges are exclusive
    EXPECT_EQ(bmp.pixel(29, 40), kWhite);
    EXPECT_EQ(bmp.pixel(70, 30), normalPalette().accent);
    EXPECT_EQ(bmp.pixel(50, 10), kWhite);  // the rounded corner is left out
    EXPECT_EQ(bmp.pixel(70, 10), normalPalette().accent);  // outline in the fill colour
    // One box and one round account for three objects between them, and all are already deleted
    // without a call to cleanup(): shapes do not keep their objects for the frame.
    EXPECT_EQ(p.counts().created, 3u);
    EXPECT_EQ(p.counts().deleted, 3u);
}

TEST(GdiPainter, EmptyRectanglesCreateNothing) {
    offscreenBitmap bmp(40, 40);
    bmp.fill(kWhite);
    GdiPainter p(bmp.dc());
    // Zero and negative sizes are tried on each axis in turn, with the other side kept positive so
    // that one bad side alone must stop the drawing.
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-3, 10}, std::pair{10, -1}}) {
        p.box(5, 5, w, h, normalPalette().text);
        p.round(5, 5, w, h, 4, normalPalette().text);
    }
    // Text is skipped for a width of zero or less and for an empty string, before any font is
    // made; a zero height is treated differently, as the next test shows.
    p.text(5, 5, 0, 20, "x", 12, false, normalPalette().text);
    p.text(5, 5, -2, 20, "x", 12, false, normalPalette().text);
    p.text(5, 5, 30, 20, "", 12, false, normalPalette().text);
    EXPECT_EQ(p.counts().created, 0u);
    EXPECT_EQ(bmp.countOther(0, 0, 40, 40, kWhite), 0);
}

// The font count grows only with a new pair of size and weight: ten equal draws give 1, asking for
// 12 bold gives 2, and 14 bold gives 3.
TEST(GdiPainter, OneFontPerSizeAndWeightPerFrame) {
    offscreenBitmap bmp(200, 40);
    GdiPainter p(bmp.dc());
    for (int i = 0; i < 10; ++i) p.text(0, 0, 200, 20, "Ağ Trafiği", 12, false, normalPalette().text);
    EXPECT_EQ(p.counts().fontsCreated, 1u);
    EXPECT_NE(p.font(12, false), p.font(12, true));
    EXPECT_EQ(p.counts().fontsCreated, 2u);
    // Zero height still draws: DrawTextW gets the call.
    p.text(0, 10, 200, 0, "x", 14, true, normalPalette().text);
    EXPECT_EQ(p.counts().fontsCreated, 3u);
}

TEST(GdiPainter, AWholeFrameLeavesNoGdiObjectBehind) {
    offscreenBitmap bmp(1230, 805);
    ASSERT_TRUE(bmp.ok());
    auto app = fixture::filledApp("C:\\Users\\test\\AppData\\Local\\V");
    // The baseline is read once the bitmap and the app exist, so whatever they hold is in both
    // readings and only the frames can make a difference.
    const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    std::vector<HFONT> fonts;
    for (int64_t tab = 0; tab < 6; ++tab) {
        DesktopState ui;
        fixture::fillState(ui, tab);
        GdiPainter p(bmp.dc());
        {
            std::lock_guard lock(ui.uiMu);
            drawScreen(p, 1230, 805, ui, *app, 0);
        }
        // The handles are copied before cleanup(), which empties the painter's own list. Checking
        // that they are live fonts now gives meaning to the later check that they name nothing.
        const std::vector<HFONT> used = p.fontHandles();
        EXPECT_GT(used.size(), 3u);
        for (HFONT f : used) EXPECT_EQ(GetObjectType(f), DWORD(OBJ_FONT));
        p.cleanup();
        EXPECT_EQ(p.counts().created, p.counts().deleted) << tab;
        EXPECT_TRUE(p.fontHandles().empty());
        fonts.insert(fonts.end(), used.begin(), used.end());
    }
    // Deleted handles no longer name an object (unless reused by a later
    // font of another frame, which is deleted too by now).
    for (HFONT f : fonts) EXPECT_EQ(GetObjectType(f), 0u);
    const DWORD after = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    // Wine answers 0 here; on Windows the count must not grow.
    if (before != 0) {
        EXPECT_LE(after, before);
    }
}

// A FontCache outlives the painters that borrow it. Repeating a frame at the same DPI must add
// neither fonts nor widths, while a change of DPI must drop the stored widths.
TEST(GdiPainter, ACacheKeepsFontsAndWidthsAcrossFramesAtOneDpi) {
    offscreenBitmap bmp(1230, 805);
    ASSERT_TRUE(bmp.ok());
    auto app = fixture::filledApp("C:\\Users\\test\\AppData\\Local\\V");
    DesktopState ui;
    fixture::fillState(ui, 0);
    FontCache cache;
    auto frame = [&](int32_t dpi) {
        GdiPainter p(bmp.dc(), dpi, &cache);
        std::lock_guard lock(ui.uiMu);
        drawScreen(p, 1230, 805, ui, *app, 0);
        return p.counts();
    };
    const auto first = frame(96);
    EXPECT_EQ(first.fontsCreated, 0u) << "the cache owns the fonts";
    // Measuring stores the width in the cache, so the lookup below finds it. It has to happen
    // before the counts are taken, or this text could add an entry the comparison did not expect.
    const int32_t measured = GdiPainter(bmp.dc(), 96, &cache).measure("Genel Bakış", 13, true);
    EXPECT_EQ(cache.width("Genel Bakış", 13, true), measured);
    const size_t fonts = cache.fontCount(), widths = cache.widthCount();
    EXPECT_GT(fonts, 3u);
    EXPECT_GT(widths, 1u);

    frame(96);
    EXPECT_EQ(cache.fontCount(), fonts) << "no new font for the same frame";
    EXPECT_EQ(cache.widthCount(), widths) << "every width of the same frame known";

    // The old width must be gone before anything measures this text again, so the lookup comes
    // before the second measure() call.
    frame(144);
    EXPECT_EQ(cache.width("Genel Bakış", 13, true), std::nullopt) << "widths of the old DPI dropped";
    // measure() answers in logical pixels, so 144 DPI gives nearly the number of 96 DPI and not
    // one and a half times it. The tolerance of 2 leaves room for glyph widths that do not scale
    // evenly.
    const int32_t larger = GdiPainter(bmp.dc(), 144, &cache).measure("Genel Bakış", 13, true);
    EXPECT_NEAR(larger, measured, 2) << "logical widths stay the same at any DPI";
}

TEST(GdiPainter, TextRules) {
    struct Case {
        std::string first, second;
        bool alike;
    };
    // The explicit length of 9 is in UTF-8 bytes: A takes 1, ğ takes 2, the NUL 1 and "testi" 5.
    // Without it the string would be built only up to the NUL and the case would test nothing.
    const Case cases[] = {
        // A NUL ends the text instead of ending the program.
        {std::string("Ağ\0testi", 9), "Ağ", true},
        // Ampersands are drawn as they stand: with mnemonic processing
        // "A&&B" would look exactly like "A&B".
        {"A&&B", "A&B", false},
    };
    for (const Case& c : cases) {
        offscreenBitmap a(200, 30), b(200, 30);
        a.fill(kWhite);
        b.fill(kWhite);
        GdiPainter pa(a.dc()), pb(b.dc());
        pa.text(5, 0, 190, 30, c.first, 14, false, normalPalette().text);
        pb.text(5, 0, 190, 30, c.second, 14, false, normalPalette().text);
        EXPECT_EQ(a.rgb() == b.rgb(), c.alike) << c.second;
        // Two blank bitmaps would also compare equal, so each case must leave some ink.
        EXPECT_GT(a.countOther(0, 0, 200, 30, kWhite), 20);
    }
    // A lone ampersand would vanish under mnemonic processing, leaving no ink at all.
    offscreenBitmap amp(40, 30);
    amp.fill(kWhite);
    GdiPainter p(amp.dc());
    p.text(5, 0, 30, 30, "&", 16, true, normalPalette().text);
    EXPECT_GT(amp.countOther(0, 0, 40, 30, kWhite), 5);
}

TEST(GdiPainter, LongTextStaysInItsRectangleOnOneLine) {
    offscreenBitmap bmp(300, 100);
    bmp.fill(kWhite);
    GdiPainter p(bmp.dc());
    p.text(20, 30, 100, 24, "Yönetici izniyle kur / güncelle ve çok daha uzun bir metin", 13, true,
           normalPalette().text);
    // Ink is counted in the text's rectangle and then in the whole bitmap; equal counts mean that
    // no pixel fell outside it.
    const int64_t inside = bmp.countOther(20, 30, 100, 24, kWhite);
    EXPECT_GT(inside, 50);
    EXPECT_EQ(bmp.countOther(0, 0, 300, 100, kWhite), inside);
}

// Rows of the bitmap holding any pixel other than white.
int32_t inkRows(const offscreenBitmap& bmp) {
    int32_t rows = 0;
    for (int32_t y = 0; y < bmp.height(); ++y)
        if (bmp.countOther(0, y, bmp.width(), 1, kWhite) > 0) ++rows;
    return rows;
}

// Neighbouring boxes share logical edges: 10 + 21 = 31 and 10 + 33 = 43. At 120 and 144 DPI some
// of these edges fall between pixels, so the boxes meet only if both round the shared edge alike.
TEST(GdiPainter, ScaledRectanglesMeetWithoutGapOrOverlap) {
    for (const int32_t dpi : {96, 120, 144, 192}) {
        const DpiScale s(dpi);
        offscreenBitmap bmp(s.px(80), s.px(60));
        ASSERT_TRUE(bmp.ok());
        bmp.fill(kWhite);
        GdiPainter p(bmp.dc(), dpi);
        p.box(10, 10, 21, 33, normalPalette().orange);
        p.box(31, 10, 7, 33, normalPalette().accent);  // meets the first on the right
        p.box(10, 43, 28, 5, normalPalette().text);    // and both from below
        // Each expected edge is a scaled position, never a scaled width added to another edge. At
        // 192 DPI they are 20, 62 and 76 across and 20, 86 and 96 down, so the filled area is 56
        // by 76, or 4256 pixels.
        const int32_t left = s.px(10), mid = s.px(31), right = s.px(38);
        const int32_t top = s.px(10), seam = s.px(43), bottom = s.px(48);
        EXPECT_EQ(bmp.pixel(mid - 1, top), normalPalette().orange) << dpi;
        EXPECT_EQ(bmp.pixel(mid, top), normalPalette().accent) << dpi;
        EXPECT_EQ(bmp.pixel(mid, seam - 1), normalPalette().accent) << dpi;
        EXPECT_EQ(bmp.pixel(mid, seam), normalPalette().text) << dpi;
        EXPECT_EQ(bmp.pixel(right, top), kWhite) << dpi;
        EXPECT_EQ(bmp.pixel(left, bottom), kWhite) << dpi;
        // Together they fill exactly the scaled outer rectangle.
        EXPECT_EQ(bmp.countOther(0, 0, bmp.width(), bmp.height(), kWhite),
                  int64_t(right - left) * (bottom - top))
            << dpi;
    }
}

TEST(GdiPainter, TextAndLinesGrowWithTheDpi) {
    int32_t rows96 = 0;
    // 96 must come first, since its row count is the base for the other pass.
    for (const int32_t dpi : {96, 144}) {
        const DpiScale s(dpi);
        offscreenBitmap text(s.px(200), s.px(40)), line(s.px(40), s.px(40));
        text.fill(kWhite);
        line.fill(kWhite);
        GdiPainter p(text.dc(), dpi), q(line.dc(), dpi);
        p.text(5, 0, 190, 40, "ÇĞ gy", 20, true, normalPalette().text);
        q.line(5, 20, 35, 20, normalPalette().text, 1);
        const int32_t rows = inkRows(text);
        if (dpi == 96) {
            rows96 = rows;
        } else {
            // Glyph heights are whole pixels, so the ratio is only approximate: 20 rows at 96 DPI
            // would allow 28 to 32 here.
            EXPECT_NEAR(rows, rows96 * 1.5, 2.0);
        }
        // A one-pixel line stays one logical pixel: two rows at 150 %.
        EXPECT_EQ(inkRows(line), s.length(1)) << dpi;
    }
}

// Both strings must give identical pixels: the tab takes the room of four spaces here, and the
// bytes 0x01 and 0x7F leave neither a glyph nor a gap.
TEST(GdiPainter, TabsAreSpacesAndControlsAreNotDrawn) {
    offscreenBitmap a(300, 30), b(300, 30);
    a.fill(kWhite);
    b.fill(kWhite);
    GdiPainter pa(a.dc()), pb(b.dc());
    pa.text(5, 0, 290, 30, "Sent\t= 4\x01\x7f", 14, false, normalPalette().text);
    pb.text(5, 0, 290, 30, "Sent    = 4", 14, false, normalPalette().text);
    EXPECT_EQ(a.rgb(), b.rgb());
}

// Each refusal has one bad argument, first the handle and then the size. The last call uses the
// same handle with a valid size, which shows that the size alone caused the second refusal.
TEST(GdiPainter, DrawIconRefusesNoIconAndNoSize) {
    offscreenBitmap bmp(64, 64);
    GdiPainter p(bmp.dc());
    EXPECT_FALSE(p.drawIcon(0, 0, 48, 0));
    // A system icon loaded with a null instance is shared, so the test must not destroy it.
    const HICON system = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
    ASSERT_NE(system, nullptr);
    EXPECT_FALSE(p.drawIcon(0, 0, 0, reinterpret_cast<IconHandle>(system)));
    EXPECT_TRUE(p.drawIcon(0, 0, 48, reinterpret_cast<IconHandle>(system)));
}

}  // namespace
}  // namespace vuko
