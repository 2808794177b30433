// Whether this process may run as the one instance of its user's logon,
// from what creating the named mutex answered.
#pragma once

#include <cstdint>

namespace vuko {

constexpr uint32_t kErrorAccessDenied = 5;     // ERROR_ACCESS_DENIED
constexpr uint32_t kErrorAlreadyExists = 183;  // ERROR_ALREADY_EXISTS

// A handle with no error: this is the only instance. The mutex existing
// already, or no handle at all (access denied when an elevated instance or
// another account made it, or any other failure): another instance is taken
// to run, so that two never write over each other's files.
bool onlyInstance(bool gotHandle, uint32_t lastError);

}  // namespace vuko
