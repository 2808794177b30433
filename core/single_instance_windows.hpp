// One normal instance per user logon, through a named mutex.
#pragma once

namespace vuko {

// True when this process may run as the instance; false when another
// instance already holds the mutex. A mutex that cannot be created lets
// the program run without the protection.
bool takeSingleInstance();

}  // namespace vuko
