// The two PowerShell reports the program reads. Other tools (the development
// stand-in for powershell.exe) recognise them by their text.
#pragma once

#include <string>

namespace vuko {

// Prints {"adapters":[...],"tcpCount":n|null} on one line.
const std::string& adapterScript();
// Prints the audit object with its nineteen keys on one line.
const std::string& auditScript();

}  // namespace vuko
