// How the dashboard tells a failure: a failed audit on the Windows and
// settings pages and once in the status banner, readings that keep
// failing on the waiting card.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/records.hpp"
#include "desktop/desktop_state.hpp"
#include "desktop/painter.hpp"

namespace vuko {

// "Son denetim başarısız (14:05): PowerShell betik çalıştırmayı engelledi: …"
std::string auditFailureLine(const AuditFailure& failure);
// "Ağ ölçümleri alınamadı: …"
std::string readingFailureLine(std::string_view reason);

// A failure line: bold, in the alert colour; read out whole.
void failureText(painter& p, DesktopState& ui, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view line);

// The status banner tells each failed audit once, in the first frame that
// shows the banner after it failed (uiMu held).
void announceAuditFailure(DesktopState& ui, const std::optional<AuditFailure>& failure);

}  // namespace vuko
