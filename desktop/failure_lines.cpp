/*
 * Words failures as Turkish lines, paints one while adding the same text to the frame's elements,
 * and passes a newly failed audit to the status banner.
 */
#include "desktop/failure_lines.hpp"

#include "desktop/display_text.hpp"
#include "desktop/palette.hpp"
#include "desktop/text_format.hpp"

namespace vuko {

std::string auditFailureLine(const AuditFailure& failure) {
    const CivilTime c = failure.at.civil();
    return formatText("Son denetim başarısız (%02d:%02d): ", c.hour, c.minute) + displayLine(failure.reason);
}

std::string readingFailureLine(std::string_view reason) {
    return "Ağ ölçümleri alınamadı: " + displayLine(reason);
}

void failureText(painter& p, DesktopState& ui, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view line) {
    p.text(x, y, w, h, line, 12, true, p.colors().alert);
    addText(ui.elements, std::string(line), "", {x, y, w, h});
}

void announceAuditFailure(DesktopState& ui, const std::optional<AuditFailure>& failure) {
    // Later frames see the same failure again; comparing instants keeps them from overwriting a
    // status text set since.
    if (!failure || failure->at.sameInstant(ui.auditFailureTold)) return;
    ui.auditFailureTold = failure->at;
    ui.statusText = auditFailureLine(*failure);
}

}  // namespace vuko
