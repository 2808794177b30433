// The adapter report from the interface table, the adapters' addresses and
// the TCP tables, as the adapter script would print it.
#pragma once

#include "core/result.hpp"
#include "tools/powershell_standin/report_json.hpp"

namespace vuko::standin {

// Fails only when the interface table cannot be read (Get-NetAdapter's
// failure); a TCP table that cannot be read leaves tcpCount empty.
Result<AdapterReport> readAdapterReport();

}  // namespace vuko::standin
