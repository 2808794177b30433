/*
 * Carries out the quality page's commands: each reads or changes shared UI state under uiMu, does
 * its work and asks for a repaint. The mutex is released before the clipboard or report service is
 * called, so a slow one doesn't block other users of the state.
 */
#include "desktop/quality_commands.hpp"

#include <mutex>

#include "quality/quality_texts.hpp"

namespace vuko {

void copyOutages(DesktopState& ui, UiServices& s) {
    // The copied shared_ptr keeps the monitor alive while view() runs without the lock.
    std::shared_ptr<const QualityMonitor> monitor;
    {
        std::lock_guard lock(ui.uiMu);
        monitor = ui.qualityMonitor;
    }
    const quality::QualityView view = monitor ? monitor->view() : quality::QualityView{};
    const Status copied = s.copyText(quality::outagesClipboardText(view.outages, nowLocal()));
    setStatus(ui, copied ? "Kesinti listesi panoya kopyalandı: " + std::to_string(view.outages.size()) + " kesinti."
                         : "Kesinti listesi panoya kopyalanamadı: " + copied.error().text);
    s.paintSoon();
}

void chooseReportPeriod(quality::ReportPeriod period, DesktopState& ui, UiServices& s) {
    {
        std::lock_guard lock(ui.uiMu);
        ui.qualityReportPeriod = period;
    }
    s.paintSoon();
}

void saveQualityReport(DesktopState& ui, UiServices& s) {
    quality::ReportPeriod period;
    {
        std::lock_guard lock(ui.uiMu);
        period = ui.qualityReportPeriod;
    }
    const Result<std::string> path = s.saveQualityReport(period);
    setStatus(ui, path ? "Rapor kaydedildi: " + *path : "Rapor oluşturulamadı: " + path.error().text);
    s.paintSoon();
}

}  // namespace vuko
