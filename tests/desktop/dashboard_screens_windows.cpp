// Paints every dashboard tab from the fixture through the GDI painter and
// writes the frames as PNG files into the current folder, for looking at.
// Exits non-zero when a frame is plainly broken (nothing painted where the
// header, sidebar or page should be).
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/files.hpp"
#include "desktop/frame.hpp"
#include "desktop/gdi_painter_windows.hpp"
#include "desktop/palette.hpp"
#include "desktop/text_format.hpp"
#include "tests/desktop/dashboard_fixture.hpp"
#include "tests/desktop/frame_shot_windows.hpp"

namespace vuko {
namespace {

// One picture to paint. The last two fields have defaults, so most table entries end after
// prepare. The file name must be unique across all lists, since a second picture of that name
// would replace the first.
struct screen {
    std::string file;
    int64_t tab;
    int32_t W, H;
    // A plain function pointer, so lambdas in the table must not capture. It is called without a
    // null check; an entry with nothing to change passes nothing.
    void (*prepare)(DesktopState& ui, App& app);
    bool programIcon = true;  // false: the drawn monogram instead
    int32_t dpi = kLogicalDpi;  // W and H stay logical
};

void nothing(DesktopState&, App&) {}

// The focus ring as the keyboard leaves it, on the element with this key.
template <const char* key>
void focused(DesktopState& ui, App&) {
    ui.focus.key = key;
    ui.focus.visible = true;
}
// Named arrays because a string literal cannot be a template argument. The keys are target names,
// so each has to be used with a page that registers it: the button with the reports tab, the row
// with connections.
constexpr char kTabKey[] = "tab:4", kButtonKey[] = "export:csv", kRowKey[] = "connection:2210";

// Windows' "High Contrast Black".
void highContrast(DesktopState& ui, App&) {
    // Flag and colours are set together. The initialisers must stay in the order in which the
    // colour struct declares its members.
    ui.highContrast = true;
    ui.systemColors = {.window = rgb(0, 0, 0),
                       .windowText = rgb(255, 255, 255),
                       .highlight = rgb(26, 235, 255),
                       .highlightText = rgb(0, 0, 0),
                       .buttonFace = rgb(0, 0, 0),
                       .buttonText = rgb(255, 255, 255),
                       .grayText = rgb(63, 242, 63),
                       .hotLight = rgb(255, 255, 0)};
}

// The line down for two minutes and a half, the modem answering: the
// newest outage goes on.
void qualityOutage(DesktopState& ui, App&) {
    // Works on a copy of the fixture's view, so the other quality pictures keep the line without
    // this outage.
    quality::QualityView v = fixture::qualityView();
    v.state = quality::QualityState::internetUnreachable;
    v.outageActive = true;
    // Inserted at the front, where the newest outage belongs; the empty end time marks it as still
    // going on.
    v.outages.insert(v.outages.begin(), quality::Outage{fixture::at(2025, 3, 5, 14, 4, 30), std::nullopt,
                                                         quality::OutageCause::internet});
    v.targets[quality::targetIndex(quality::Target::internet)].lossPercent = 100;
    // Replaces the monitor in the state, so this has to run after the state has been filled, as
    // run() does.
    ui.qualityMonitor = std::make_shared<fixture::FixedQuality>(v);
}

// Widths and heights are logical: at 144 dpi, 770 x 580 is meant to fill 1155 x 870 pixels. The
// size-guard entry is deliberately below the minimum, and run() expects just the message there.
const screen kScreens[] = {
    {"tab0.png", 0, 1230, 805, nothing},
    {"tab1.png", 1, 1230, 805, nothing},
    {"tab2.png", 2, 1230, 805, nothing},
    {"tab3.png", 3, 1230, 805, nothing},
    {"tab4.png", 4, 1230, 805,
     [](DesktopState& ui, App& app) {
         // The path is built from the app's own base folder, which gives the banner a long text
         // with non-ASCII letters to fit.
         ui.statusText = "Rapor kaydedildi: " + joinPath(joinPath(app.base, "reports"),
                                                         "rurozi-raporu-20250305-140651.html");
     }},
    {"tab5.png", 5, 1230, 805, nothing},
    {"tab6.png", tabIndex(Tab::usage), 1230, 805, nothing},
    {"tab7.png", tabIndex(Tab::connections), 1230, 805, nothing},
    {"overview-770x580.png", 0, 770, 580, nothing},
    {"traffic-770x580.png", 1, 770, 580, nothing},
    {"traffic-selected.png", 1, 1230, 805,
     [](DesktopState& ui, App&) { ui.selectedAdapter = "Wi-Fi"; }},
    {"waiting.png", 0, 1230, 805, [](DesktopState&, App& app) { app.live = Live{}; }},
    {"tests-running.png", 3, 1230, 805, [](DesktopState& ui, App&) { ui.diagRunning = true; }},
    {"size-guard.png", 2, 760, 560, nothing},
    {"monogram.png", 5, 1230, 805, nothing, false},
    {"overview-144dpi.png", 0, 1230, 805, nothing, true, 144},
    {"traffic-144dpi.png", 1, 1230, 805, nothing, true, 144},
    {"tests-144dpi.png", 3, 1230, 805, nothing, true, 144},
    {"overview-770x580-144dpi.png", 0, 770, 580, nothing, true, 144},
    {"focus-tab.png", 4, 1230, 805, focused<kTabKey>},
    {"focus-button.png", 4, 1230, 805, focused<kButtonKey>},
    {"focus-row.png", tabIndex(Tab::connections), 1230, 805, focused<kRowKey>},
    {"focus-tab-144dpi.png", 4, 1230, 805, focused<kTabKey>, true, 144},
    {"focus-button-144dpi.png", 4, 1230, 805, focused<kButtonKey>, true, 144},
    {"focus-row-144dpi.png", tabIndex(Tab::connections), 1230, 805, focused<kRowKey>, true, 144},
    {"overview-high-contrast.png", 0, 1230, 805, highContrast},
    {"reports-high-contrast.png", 4, 1230, 805, highContrast},
    {"connections-details.png", tabIndex(Tab::connections), 1230, 805,
     [](DesktopState& ui, App&) { ui.connections.selectedPid = 7124; }},
    {"connections-details-770x580-144dpi.png", tabIndex(Tab::connections), 770, 580,
     [](DesktopState& ui, App&) { ui.connections.selectedPid = 1832; }, true, 144},
    {"tab8.png", tabIndex(Tab::quality), 1230, 805, nothing},
    {"quality-770x580.png", tabIndex(Tab::quality), 770, 580, nothing},
    {"quality-1920x1080.png", tabIndex(Tab::quality), 1920, 1080, nothing},
    {"quality-144dpi.png", tabIndex(Tab::quality), 1230, 805, nothing, true, 144},
    {"quality-770x580-144dpi.png", tabIndex(Tab::quality), 770, 580, nothing, true, 144},
    {"quality-outage.png", tabIndex(Tab::quality), 1230, 805, qualityOutage},
    {"quality-high-contrast.png", tabIndex(Tab::quality), 1230, 805, highContrast},
};

// The data-quota card in each of its states and the form, at the smallest
// client area, the first window's and full HD, at 100 % and 150 %.
void quotaWarning(DesktopState&, App& app) { app.cfg.DataLimitGB = 25; }
// Only the limit differs between these states. The usage stays the fixture's, so 25 or 20 decides
// which side of the limit the card shows; changing the fixture's usage can make the file names
// untrue.
void quotaPassed(DesktopState&, App& app) { app.cfg.DataLimitGB = 20; }
void noQuota(DesktopState&, App& app) { app.cfg.DataLimitGB = 0; }
void quotaFormOpen(DesktopState& ui, App&) {
    ui.quotaForm.open = true;
    ui.selectedAdapter = "Wi-Fi";
}
// Builds on the open form, because a refusal is shown at its fields. Both are refused at once,
// which covers the two messages in one picture.
void quotaFormRefused(DesktopState& ui, App& app) {
    quotaFormOpen(ui, app);
    ui.quotaForm.limitRefused = ui.quotaForm.startDayRefused = true;
}

// Six states at three sizes and two scales make 36 pictures. The name carries all three parts, for
// example quota-warning-1230x805-144dpi.png, which keeps them apart.
std::vector<screen> quotaScreens() {
    const std::pair<const char*, void (*)(DesktopState&, App&)> states[] = {
        {"quota", nothing},          {"quota-warning", quotaWarning}, {"quota-passed", quotaPassed},
        {"quota-none", noQuota},     {"quota-form", quotaFormOpen},   {"quota-form-refused", quotaFormRefused},
    };
    std::vector<screen> out;
    for (const int32_t dpi : {96, 144})
        for (const auto& [W, H] : {std::pair{770, 580}, std::pair{1230, 805}, std::pair{1920, 1080}})
            for (const auto& [name, prepare] : states)
                out.push_back({formatText("%s-%dx%d-%ddpi.png", name, int(W), int(H), int(dpi)), tabIndex(Tab::usage), W, H,
                               prepare, true, dpi});
    return out;
}

// Every page at the smallest client area and at a full-HD one, at 100 % and
// 150 %: the sizes where texts crowd or spread most.
std::vector<screen> pageScreens() {
    std::vector<screen> out;
    for (const int32_t dpi : {96, 144})
        for (const auto& [W, H] : {std::pair{770, 580}, std::pair{1920, 1080}})
            for (int64_t tab = 0; tab < kTabCount; ++tab)
                out.push_back({formatText("page%d-%dx%d-%ddpi.png", int(tab), int(W), int(H), int(dpi)),
                               tab, W, H, nothing, true, dpi});
    return out;
}

// The Turkish letters at every text size the dashboard uses, regular and
// bold, to check the font in the prefix.
bool writeLetterSheet() {
    // Tall enough for the rows below: the thirteen sizes add up to 230 and each row adds 18, so
    // the last one ends at 6 + 230 + 234 = 470. The two columns of 440 start at 10 and 450.
    // Further sizes have to fit into the remaining 150.
    offscreenBitmap bmp(900, 620);
    if (!bmp.ok()) return false;
    bmp.fill(normalPalette().card);
    // Declared after the bitmap, so it is destroyed first and its device context stays valid for
    // as long as it lives.
    GdiPainter p(bmp.dc());
    int32_t y = 6;
    for (const int64_t size : {10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 22, 26, 31}) {
        for (const bool bold : {false, true})
            p.text(bold ? 450 : 10, y, 440, int32_t(size) + 18,
                   formatText("%d: İĞÜŞÖÇ ığüşöç İşletim Ağ ◉⌁▣◇▤⚙⇅⇄ ● • · →", int(size)), size, bold,
                   normalPalette().text);
        y += int32_t(size) + 18;
    }
    p.cleanup();
    return writePng("letters.png", bmp);
}

int run() {
    const std::string base = "C:\\Users\\Çağla\\AppData\\Local\\VukoVirivizude\\DorvanetAnaliz";
    int failures = 0;
    // The fixed table is const and copied; the generated lists are temporary and moved in behind
    // it.
    std::vector<screen> screens(std::begin(kScreens), std::end(kScreens));
    for (screen& s : pageScreens()) screens.push_back(std::move(s));
    for (screen& s : quotaScreens()) screens.push_back(std::move(s));
    for (const screen& s : screens) {
        // App and state are made anew for each picture, so what one prepare changes cannot show up
        // in the next.
        auto app = fixture::filledApp(base);
        DesktopState ui;
        fixture::fillState(ui, s.tab);
        // Comes after fillState, so that its changes win over the fixture's values.
        s.prepare(ui, *app);
        const std::unique_ptr<offscreenBitmap> bmp = paintFrame({s.W, s.H, s.dpi, s.programIcon}, ui, *app);
        if (!bmp) {
            // Ends the whole run, unlike a frame that is badly painted or cannot be written: those
            // are counted and the remaining pictures still made.
            std::printf("%s: no bitmap\n", s.file.c_str());
            return 1;
        }
        // Below either minimum the frame holds just the message, so the check must not look for a
        // header and sidebar there.
        const bool guarded = s.W < kMinClientWidth || s.H < kMinClientHeight;
        // The palette is taken from the state after prepare, so the high-contrast pictures are
        // judged by their own colours.
        const bool painted = looksPainted(*bmp, guarded, ui.palette());
        const bool written = writePng(s.file, *bmp);
        std::printf("%-28s %dx%d %s%s\n", s.file.c_str(), int(bmp->width()), int(bmp->height()),
                    painted ? "ok" : "NOT PAINTED", written ? "" : ", NOT WRITTEN");
        if (!painted || !written) ++failures;
    }
    if (!writeLetterSheet()) ++failures;
    // The number of failures is reduced to 0 or 1, as an exit code cannot carry every count.
    return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace vuko

int main() { return vuko::run(); }
