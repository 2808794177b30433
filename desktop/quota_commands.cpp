/*
 * Carries out the commands of the data-quota form. What the form holds lives in ui.quotaForm under
 * uiMu, the settings in app.cfg under app.mu; the two locks are taken in separate blocks and never
 * together. The calls on UiServices come with neither held, after the state they follow has been
 * set.
 */
#include "desktop/quota_commands.hpp"

#include <mutex>
#include <shared_mutex>
#include <string>

#include "collect/quota.hpp"
#include "core/quota_settings.hpp"

namespace vuko {

void openQuotaForm(DesktopState& ui, App& app, UiServices& s) {
    Config cfg;
    {
        std::shared_lock lock(app.mu);
        cfg = app.cfg;
    }
    bool wasOpen;
    {
        std::lock_guard lock(ui.uiMu);
        // Remembered from before the change, so a second open neither resets the adapter nor
        // refills the boxes.
        wasOpen = ui.quotaForm.open;
        if (!wasOpen) {
            ui.quotaForm.open = true;
            ui.quotaForm.adapter = cfg.DataLimitAdapter;
            ui.quotaForm.limitRefused = ui.quotaForm.startDayRefused = false;
        }
    }
    s.controlsVisibility();
    // Open already: what is typed in the boxes stays.
    if (!wasOpen) {
        const QuotaSettings quota = quotaSettings(cfg);
        // A limit of 0 means no quota, so the box starts empty rather than with a 0.
        s.setEditBoxText(EditBox::quotaLimit, quota.limitGB > 0 ? formatQuotaGB(quota.limitGB) : std::string());
        s.setEditBoxText(EditBox::quotaStartDay, std::to_string(quota.startDay));
        s.focusEditBox(EditBox::quotaLimit);
    }
    s.paintSoon();
}

// Saves nothing. The adapter and the typed text need no clearing, since the next open fills them
// from the settings.
void closeQuotaForm(DesktopState& ui, UiServices& s) {
    {
        std::lock_guard lock(ui.uiMu);
        ui.quotaForm.open = false;
        ui.quotaForm.limitRefused = ui.quotaForm.startDayRefused = false;
    }
    s.controlsVisibility();
    s.paintSoon();
}

namespace {

std::string savedText(const Config& cfg) {
    if (cfg.DataLimitGB <= 0) return "Veri kotası kapatıldı.";
    return "Veri kotası kaydedildi: " + formatQuotaGB(cfg.DataLimitGB) + " GB, dönem her ayın " +
           std::to_string(cfg.DataLimitStartDay) + ". günü başlar, " +
           (cfg.DataLimitAdapter.empty() ? std::string("tüm adaptörler") : cfg.DataLimitAdapter) + ".";
}

}  // namespace

void saveQuotaForm(DesktopState& ui, App& app, UiServices& s) {
    // The text is kept beside the parsed number because the refusal is worded from what was typed.
    const std::string limitText = s.editBoxText(EditBox::quotaLimit);
    const std::optional<double> limit = parseQuotaGB(limitText);
    const std::optional<int> startDay = parseQuotaStartDay(s.editBoxText(EditBox::quotaStartDay));
    std::string adapter;
    {
        std::lock_guard lock(ui.uiMu);
        if (!ui.quotaForm.open) return;  // nothing typed to save
        // Both flags are set on every try, so two wrong entries are told at once and a corrected
        // one loses its refusal.
        ui.quotaForm.limitRefused = !limit;
        if (!limit) ui.quotaForm.limitRefusal = quotaLimitRefusal(limitText);
        ui.quotaForm.startDayRefused = !startDay;
        adapter = ui.quotaForm.adapter;
    }
    if (!limit || !startDay) {
        s.paintSoon();
        return;
    }
    Config copy;
    {
        // One exclusive lock covers all three fields, so no reader holding app.mu sees a new limit
        // with an old start day. The copy lets the file be written after the lock is released.
        std::unique_lock lock(app.mu);
        app.cfg.DataLimitGB = *limit;
        app.cfg.DataLimitStartDay = *startDay;
        app.cfg.DataLimitAdapter = adapter;
        copy = app.cfg;
    }
    app.changed();
    const Status saved = s.saveSettings(copy);
    {
        std::lock_guard lock(ui.uiMu);
        ui.quotaForm.open = false;
        // The quota holds in memory either way; a failed save is said.
        ui.statusText = saved ? savedText(copy)
                              : "Veri kotası ayarlandı, ancak settings.json kaydedilemedi: " + saved.error().text;
    }
    s.controlsVisibility();
    s.paintSoon();
}

// Changes only the form; the choice reaches app.cfg when saveQuotaForm runs, and closing the form
// drops it.
void chooseQuotaAdapter(const std::string& adapter, DesktopState& ui, UiServices& s) {
    {
        std::lock_guard lock(ui.uiMu);
        ui.quotaForm.adapter = adapter;
    }
    s.paintSoon();
}

}  // namespace vuko
