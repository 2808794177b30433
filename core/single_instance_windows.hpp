// One normal instance per user logon, through a named mutex.
#pragma once

namespace vuko {

// Held by the running instance for its whole life.
inline constexpr wchar_t kInstanceMutexName[] = L"Local\\VukoVirivizudeAgRuroziZirazu_3";

// True when this process may run as the instance; false when another
// instance holds the mutex or it could not be created (onlyInstance).
bool takeSingleInstance();

}  // namespace vuko
