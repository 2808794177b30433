// The Windows quality monitor: IcmpSendEcho2 from iphlpapi.dll (loaded from
// the system folder), the gateway from the forward table, the host's name
// resolved at most once every 10 minutes.
#pragma once

#include <memory>

#include "core/done_signal.hpp"
#include "probe/quality_monitor.hpp"

namespace vuko {

// Loads the file and, when settings say so, starts the probe thread, which
// ends when `done` closes. Disabled: a monitor whose view says "off".
std::shared_ptr<QualityMonitor> startQualityMonitor(const quality::QualitySettings& settings,
                                                    const std::string& dataFolder, DoneSignal& done,
                                                    QualityHooks hooks);

}  // namespace vuko
