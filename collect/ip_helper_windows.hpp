// The IP Helper functions the program uses. iphlpapi.dll is not among the
// libraries Windows always takes from the system folder, so it is loaded by
// hand from there and never linked.
#pragma once

#include "core/win32_windows.hpp"

#include <iphlpapi.h>

#include <string>

namespace vuko {

struct IpHelper {
    decltype(&::GetExtendedTcpTable) extendedTcpTable = nullptr;
    decltype(&::GetExtendedUdpTable) extendedUdpTable = nullptr;
    std::string missing;  // why the library cannot be used; empty when it can

    IpHelper();
};

// Loaded once, for the life of the process.
const IpHelper& ipHelper();

}  // namespace vuko
