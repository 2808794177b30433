// The audit report from the Win32 readings Wine implements: registry,
// memory, tick count, display devices, drives, processes, services and the
// adapters' gateways and DNS servers.
#pragma once

#include "tools/powershell_standin/report_json.hpp"

namespace vuko::standin {

// Never fails as a whole: like the audit script, a reading that fails leaves
// its value empty.
AuditReport readAuditReport();

}  // namespace vuko::standin
