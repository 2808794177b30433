// One normal instance per user logon, through a named mutex.
#pragma once

namespace vuko {

// True when this process may run as the instance; false when another
// instance holds the mutex or it could not be created (onlyInstance).
bool takeSingleInstance();

}  // namespace vuko
