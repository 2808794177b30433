/*
 * Paints the quota form from QuotaFormState in one top-down pass: limit row, start-day row,
 * adapter row, then the buttons. What is drawn is also registered in ui.elements, either through
 * addText and addTarget here or by the shared widget helpers, so drawing and registration must
 * stay together. The rows hang at fixed offsets below kUsageChartsTop, and the free width to the
 * right decides how long a wording is shown. Nothing is saved or validated here; the buttons only
 * carry commands.
 */
#include "desktop/quota_form.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/palette.hpp"
#include "desktop/text_fit.hpp"
#include "desktop/widgets.hpp"

namespace vuko {

namespace {

// Equal to the height of the two edit box rectangles, so labels, notes and boxes in a row share
// one height.
constexpr int32_t kRowHeight = 28;
constexpr int32_t kGap = 10;

void fieldLabel(painter& p, int32_t y, std::string_view text) {
    // The label is 150 - 26 = 124 wide and starts 20 in from the card's edge, so it ends 6 before
    // the field column.
    p.text(kQuotaFormLeft + 20, y, kQuotaFieldLeft - kQuotaFormLeft - 26, kRowHeight, text, 12, false, p.colors().muted);
}

// A box's place, painted so that the form reads as one also where the box
// window is not (an off-screen frame).
void boxPlace(painter& p, const PixelRect& r) { p.box(r.x, r.y, r.w, r.h, p.colors().page); }

// What a box takes, right of it; after a refused save, what it accepts,
// said out as an alert.
void boxNote(painter& p, DesktopState& ui, const PixelRect& box, int32_t right, bool refused,
             const std::vector<std::string>& ways, const std::vector<std::string>& refusal) {
    const int32_t x = box.x + box.w + 12;
    // Both lists must hold at least one wording, because front() is taken below.
    const std::vector<std::string>& note = refused ? refusal : ways;
    drawFittingLine(p, x, box.y, right - x, box.h, note, 11, false, refused ? p.colors().alert : p.colors().muted);
    // The element gets the first, longest wording even when a shorter one was drawn for lack of
    // room.
    addText(ui.elements, note.front(), "", {x, box.y, right - x, box.h}, refused ? Role::alert : Role::staticText);
}

// The adapters the quota may count: all of them, the one selected on the
// traffic page, and the ones the settings and the form hold now.
std::vector<std::string> adapterChoices(const FrameContext& f) {
    // The empty name stands for all adapters and must stay first: adapterRow sizes the named
    // buttons after it. Duplicates and empty names from the three sources add nothing, so "Wi-Fi",
    // "" and "Wi-Fi" give {"", "Wi-Fi"}.
    std::vector<std::string> choices{""};
    for (const std::string& name : {f.ui.selectedAdapter, f.data.cfg.DataLimitAdapter, f.ui.quotaForm.adapter})
        if (std::find(choices.begin(), choices.end(), name) == choices.end()) choices.push_back(name);
    return choices;
}

void adapterRow(const FrameContext& f, int32_t y, int32_t right) {
    painter& p = f.p;
    fieldLabel(p, y, "Adaptör");
    const std::vector<std::string> choices = adapterChoices(f);
    int32_t x = kQuotaFieldLeft;
    // "All" keeps its whole width; the named adapters share what is left,
    // a long name cut short.
    int32_t share = 0;
    for (const std::string& name : choices) {
        const bool chosen = name == f.ui.quotaForm.adapter;
        const std::string option = name.empty() ? std::string("Tüm adaptörler") : name;
        // The mark is part of the drawn text only; the target below gets the bare option and the
        // chosen flag instead.
        const std::string text = (chosen ? "● " : "○ ") + option;
        int32_t w = p.measure(text, 13, true) + 22;
        if (!name.empty()) w = std::min(w, share);
        drawButton(p, text, x, y, w, kRowHeight, chosen ? p.colors().teal : p.colors().muted);
        addTarget(f.ui.elements, Role::radioButton, option, {x, y, w, kRowHeight}, ChooseQuotaAdapter{name}, chosen);
        x += w + kGap;
        // Here x is already past the first button and its gap. With 400 left and two named
        // adapters, share is 400 / 2 - 10 = 190, so two buttons with their gaps use exactly 400.
        // In a too narrow form the share stops at 0 rather than going negative.
        if (name.empty() && choices.size() > 1)
            share = std::max<int32_t>(0, (right - x) / int32_t(choices.size() - 1) - kGap);
    }
    // With no adapter to name, the rest of the row explains where one is chosen, unless 40 or less
    // is left.
    if (choices.size() == 1 && right - x > 40) {
        const std::vector<std::string> hint{"Tek adaptör için önce Ağ Trafiği sayfasında seçin",
                                            "Ağ Trafiği'nde seçilir"};
        drawFittingLine(p, x + 2, y, right - x - 2, kRowHeight, hint, 11, false, p.colors().muted);
        addText(f.ui.elements, hint.front(), "", {x + 2, y, right - x - 2, kRowHeight});
    }
}

}  // namespace

// Returns a reference to one of the lists in the header, so nothing is copied. NotANumber leaves
// the switch and gets the general text, as would a value outside the enum.
const std::vector<std::string>& quotaLimitRefusalText(QuotaLimitRefusal why) {
    switch (why) {
        case QuotaLimitRefusal::BelowMinimum: return kQuotaLimitMinimumRefusal;
        case QuotaLimitRefusal::ThousandsSeparator: return kQuotaLimitSeparatorRefusal;
        case QuotaLimitRefusal::NotANumber: break;
    }
    return kQuotaLimitRefusal;
}

void quotaForm(const FrameContext& f, int32_t h) {
    painter& p = f.p;
    const QuotaFormState& form = f.ui.quotaForm;
    const int32_t x = kQuotaFormLeft, y = kUsageChartsTop, w = f.CW();
    const int32_t right = x + w - 20;
    // Only the card follows h. The button row ends 158 + 28 = 186 below the card's top, so a
    // smaller h would leave it hanging out of the card.
    p.round(x, y, w, h, 18, p.colors().card);
    label(p, f.ui, x + 20, y + 12, w - 40, 24, "Veri kotasını ayarla", 15, true, p.colors().text);

    // The boxes take their x from f.page, while labels and buttons use the constants; the columns
    // line up when f.page.x equals kPageLeft.
    const PixelRect limitBox = quotaLimitBoxRect(f.page), startDayBox = quotaStartDayBoxRect(f.page);
    fieldLabel(p, limitBox.y, editBoxRow(EditBox::quotaLimit).label);
    boxPlace(p, limitBox);
    editBoxPlace(f.ui, EditBox::quotaLimit, f.page);
    // The two boxes carry separate refusal flags, so one can show its alert while the other keeps
    // its ordinary hint.
    boxNote(p, f.ui, limitBox, right, form.limitRefused,
            {"Ondalık için nokta ya da virgül; 0 kotayı kapatır", "Örn. 50 ya da 12,5; 0: kota yok", "Örn. 12,5"},
            quotaLimitRefusalText(form.limitRefusal));

    fieldLabel(p, startDayBox.y, editBoxRow(EditBox::quotaStartDay).label);
    boxPlace(p, startDayBox);
    editBoxPlace(f.ui, EditBox::quotaStartDay, f.page);
    boxNote(p, f.ui, startDayBox, right, form.startDayRefused,
            {"Ayın 1–28. günü: fatura dönemi o gün başlar", "Ayın 1–28. günü"}, kQuotaStartDayRefusal);

    adapterRow(f, y + 120, right);

    constexpr std::string_view kSave = "Kaydet", kClose = "Vazgeç";
    // Widths are measured from the captions, and the second button and the key hint are placed
    // from the result, so a changed caption moves what follows it.
    const int32_t saveW = p.measure(kSave, 13, true) + 22;
    button(p, f.ui, SaveQuota{}, kSave, kQuotaFieldLeft, y + 158, saveW, kRowHeight, p.colors().teal);
    const int32_t closeX = kQuotaFieldLeft + saveW + kGap, closeW = p.measure(kClose, 13, true) + 22;
    button(p, f.ui, CloseQuotaForm{}, kClose, closeX, y + 158, closeW, kRowHeight, p.colors().muted);
    const int32_t keysX = closeX + closeW + 14;
    drawFittingLine(p, keysX, y + 158, right - keysX, kRowHeight, {"Enter kaydeder, Esc kapatır", "Enter: kaydet"},
                    11, false, p.colors().muted);
}

}  // namespace vuko
