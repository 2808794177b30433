// The user guide's screenshots: every tab of a Turkish Windows 11 laptop
// (tests/desktop/guide_fixture.hpp), the quota form and a connection's
// details, painted through the GDI painter into PNG files in the current
// folder. scripts/guide-screens.sh runs it and copies them to docs/images.
// Exits non-zero when a frame is plainly broken or a text in it is cut.
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/frame.hpp"
#include "desktop/gdi_painter_windows.hpp"
#include "desktop/quota_form.hpp"
#include "tests/desktop/frame_shot_windows.hpp"
#include "tests/desktop/guide_fixture.hpp"

namespace vuko {
namespace {

// The guide's page shows images at most 920 pixels wide (the body's
// max-width in scripts/guide_html.py): painted at that width, their text
// is as large as the window's on the screen.
constexpr int32_t kGuideWidth = 920;
constexpr int32_t kGuideHeight = 720;
// Tall enough for every line of the Windows page, Defender and the
// firewall among them.
constexpr int32_t kWindowsPageHeight = 880;

// An edit box as a window of its own shows it: white, a thin grey border,
// its text at the top left. An off-screen frame has no child windows.
void editBox(GdiPainter& p, const PixelRect& r, std::string_view text) {
    constexpr ColorRef kBorder = 0x007A7A7A;
    p.box(r.x, r.y, r.w, r.h, kBorder);
    p.box(r.x + 1, r.y + 1, r.w - 2, r.h - 2, 0x00FFFFFF);
    p.text(r.x + 4, r.y + 2, r.w - 8, 17, text, 13, false, 0x00000000);
}

void editBox(GdiPainter& p, EditBox box, std::string_view text) {
    editBox(p, editBoxRow(box).place(pageRect(kGuideWidth, kGuideHeight)), text);
}

void testBoxes(GdiPainter& p) {
    editBox(p, EditBox::target, "192.168.1.1");
    editBox(p, EditBox::port, "443");
}

void quotaBoxes(GdiPainter& p) {
    editBox(p, EditBox::quotaLimit, "100");
    editBox(p, EditBox::quotaStartDay, "15");
}

// The texts a frame cuts, measured as the GDI painter measures them: a
// text cut with "…", or a whole text wider than its place.
class cutTexts final : public painter {
public:
    explicit cutTexts(GdiPainter& measurer) : measurer_(measurer) {}
    void box(int32_t, int32_t, int32_t, int32_t, ColorRef) override {}
    void round(int32_t, int32_t, int32_t, int32_t, int32_t, ColorRef) override {}
    void line(int32_t, int32_t, int32_t, int32_t, ColorRef, int32_t) override {}
    void text(int32_t, int32_t, int32_t w, int32_t, std::string_view s, int64_t size, bool bold,
              ColorRef) override {
        note(w, s, size, bold);
    }
    void wholeText(int32_t, int32_t, int32_t w, int32_t, std::string_view s, int64_t size, bool bold,
                   ColorRef) override {
        note(w, s, size, bold);
    }
    int32_t measure(std::string_view s, int64_t size, bool bold) override {
        return measurer_.measure(s, size, bold);
    }
    bool drawIcon(int32_t, int32_t, int32_t, IconHandle) override { return true; }

    std::vector<std::string> cut;

private:
    void note(int32_t w, std::string_view s, int64_t size, bool bold) {
        if (measure(s, size, bold) > w) cut.emplace_back(s);
    }
    GdiPainter& measurer_;
};

std::vector<std::string> textsCut(int32_t W, int32_t H, DesktopState& ui, App& app) {
    offscreenBitmap scratch(1, 1);
    GdiPainter measurer(scratch.dc());
    cutTexts finder(measurer);
    {
        std::lock_guard lock(ui.uiMu);
        drawScreen(finder, W, H, ui, app, 0);
    }
    measurer.cleanup();
    return finder.cut;
}

struct guideScreen {
    const char* file;
    int64_t tab;
    int32_t H;
    void (*prepare)(DesktopState& ui);
    void (*boxes)(GdiPainter& p);
};

void nothing(DesktopState&) {}

const guideScreen kScreens[] = {
    {"tab0.png", 0, kGuideHeight, nothing, nullptr},
    {"tab1.png", 1, kGuideHeight, nothing, nullptr},
    {"tab2.png", 2, kWindowsPageHeight, nothing, nullptr},
    {"tab3.png", 3, kGuideHeight, nothing, testBoxes},
    {"tab4.png", 4, kGuideHeight, nothing, nullptr},
    {"tab5.png", 5, kGuideHeight, nothing, nullptr},
    {"tab6.png", tabIndex(Tab::usage), kGuideHeight, nothing, nullptr},
    {"tab7.png", tabIndex(Tab::connections), kGuideHeight, nothing, nullptr},
    {"tab8.png", tabIndex(Tab::quality), kGuideHeight, nothing, nullptr},
    // Opened with Wi-Fi chosen on the traffic page, so the form offers it.
    {"quota-form.png", tabIndex(Tab::usage), kGuideHeight,
     [](DesktopState& ui) {
         ui.selectedAdapter = "Wi-Fi";
         ui.quotaForm.open = true;
     },
     quotaBoxes},
    {"connections-details.png", tabIndex(Tab::connections), kGuideHeight,
     [](DesktopState& ui) { ui.connections.selectedPid = 9316; }, nullptr},
};

int run() {
    int failures = 0;
    for (const guideScreen& s : kScreens) {
        auto app = guide::laptopApp();
        DesktopState ui;
        guide::fillState(ui, s.tab);
        s.prepare(ui);
        const std::unique_ptr<offscreenBitmap> bmp =
            paintFrame({kGuideWidth, s.H}, ui, *app, [&s](GdiPainter& p) {
                if (s.boxes) s.boxes(p);
            });
        if (!bmp) {
            std::printf("%s: no bitmap\n", s.file);
            return 1;
        }
        const bool painted = looksPainted(*bmp, false);
        const bool written = writePng(s.file, *bmp);
        const std::vector<std::string> cut = textsCut(kGuideWidth, s.H, ui, *app);
        std::printf("%-26s %dx%d %s%s\n", s.file, int(bmp->width()), int(bmp->height()),
                    painted ? "ok" : "NOT PAINTED", written ? "" : ", NOT WRITTEN");
        for (const std::string& text : cut) std::printf("  cut: %s\n", text.c_str());
        if (!painted || !written || !cut.empty()) ++failures;
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace vuko

int main() { return vuko::run(); }
