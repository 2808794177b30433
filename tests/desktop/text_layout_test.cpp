// Texts measured into place: figures are never cut and no two texts of one
// card or chart meet, on every page from the smallest client area up.
#include <gtest/gtest.h>

#include <algorithm>

#include "desktop/palette.hpp"
#include "desktop/text_fit.hpp"
#include "tests/desktop/frame_harness.hpp"

namespace vuko {
namespace {

int32_t measured(const drawCall& c) { return recordingPainter::measureText(c.text, c.size, c.bold); }

// Where the text's ink can be: its rectangle, no wider than the text.
rect inkBox(const drawCall& c) { return {c.x, c.y, std::min(c.w, measured(c)), c.h}; }

bool intersect(const rect& a, const rect& b) {
    return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
}

bool inside(const drawCall& text, const drawCall& card) {
    return text.x >= card.x && text.x < card.x + card.w && text.y >= card.y &&
           text.y < card.y + card.h;
}

struct clientSize {
    int32_t W, H;
};
constexpr clientSize kSizes[] = {{770, 580}, {1230, 805}, {1920, 1080}, {2560, 1440}};

void expectWholeFiguresAndApartTexts(const Frame& f, const std::string& where) {
    for (const drawCall& c : f.p.of(drawKind::text)) {
        if (!c.whole) continue;
        EXPECT_EQ(c.text.find("…"), std::string::npos) << where << ": " << c.text;
        EXPECT_LE(measured(c), c.w) << where << ": " << c.text << " at " << c.size;
    }
    for (const drawCall& card : f.p.of(drawKind::round)) {
        if (card.colour != normalPalette().card) continue;
        std::vector<drawCall> texts;
        for (const drawCall& c : f.p.of(drawKind::text))
            if (inside(c, card)) texts.push_back(c);
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(intersect(inkBox(texts[i]), inkBox(texts[j])))
                    << where << ": \"" << texts[i].text << "\" and \"" << texts[j].text << "\"";
    }
}

std::string placeOf(int64_t tab, clientSize s) {
    return "tab " + std::to_string(tab) + " at " + std::to_string(s.W) + "x" + std::to_string(s.H);
}

TEST(TextLayout, FiguresAreWholeAndTextsOfACardNeverMeet) {
    for (int64_t tab = 0; tab < kTabCount; ++tab) {
        for (const clientSize s : kSizes) {
            Frame f(tab);
            f.paint(s.W, s.H);
            expectWholeFiguresAndApartTexts(f, placeOf(tab, s));
        }
    }
}

// The same with every failure line shown: a failed audit, and readings that
// keep failing (the waiting card on the live pages).
TEST(TextLayout, FailureLinesMeetNoOtherText) {
    for (int64_t tab = 0; tab < kTabCount; ++tab) {
        for (const clientSize s : kSizes) {
            Frame f(tab);
            f.app->auditFailure = AuditFailure{f.app->latest.At, std::string(200, 'x')};
            f.app->live.NetError = "powershell.exe: exit status 1: ";
            f.app->live.NetFailure = "PowerShell betik çalıştırmayı engelledi: " + std::string(80, 'y');
            f.paint(s.W, s.H);
            expectWholeFiguresAndApartTexts(f, placeOf(tab, s) + " with failures");
        }
    }
}

TEST(TextLayout, MetricFiguresKeepEveryDigitAtTheSmallestSize) {
    for (const int64_t tab : {0, 1}) {
        Frame f(tab);
        f.paint(770, 580);
        // Downloads over the fixture's adapters: 38.42 + 12.06 + 0.31.
        const auto it = std::find_if(f.p.calls.begin(), f.p.calls.end(), [](const drawCall& c) {
            return c.kind == drawKind::text && c.whole && c.text.rfind("50.79", 0) == 0;
        });
        ASSERT_NE(it, f.p.calls.end()) << tab;
        EXPECT_LT(it->size, 26) << tab;  // shrunk to fit
        EXPECT_GE(it->size, 16) << tab;
    }
}

TEST(FitFigure, ShrinksThenDropsTheUnitNeverADigit) {
    struct Case {
        const char* figure;
        int32_t width;
        const char* text;
        int64_t size;
    };
    // The fake measures 0.64 of the size per bold character.
    const Case cases[] = {
        {"50.79 Mbps", 200, "50.79 Mbps", 26},
        {"50.79 Mbps", 120, "50.79 Mbps", 18},
        {"50.79 Mbps", 83, "50.79", 24},
        {"50.79 Mbps", 40, "50.79", 16},
        {"45.3%", 60, "45.3%", 18},
        {"87", 10, "87", 16},
        {"Tepe", 10, "Tepe", 16},
    };
    recordingPainter p;
    for (const Case& c : cases) {
        const FittedText f = fitFigure(p, c.figure, c.width, 26, 16, true);
        EXPECT_EQ(f.text, c.text) << c.figure << " in " << c.width;
        EXPECT_EQ(f.size, c.size) << c.figure << " in " << c.width;
    }
    EXPECT_EQ(figureNumber("Alınan: 12  |  Gönderilen: 4 paket/sn"), "Alınan: 12  |  Gönderilen: 4");
}

}  // namespace
}  // namespace vuko
