#include "core/single_instance_windows.hpp"

#include "core/single_instance.hpp"
#include "core/win32_windows.hpp"

namespace vuko {

namespace {
// Never closed: the mutex lives as long as the process.
HANDLE instanceMutex = nullptr;
}  // namespace

bool takeSingleInstance() {
    SetLastError(ERROR_SUCCESS);  // no code left from an earlier call
    HANDLE h = CreateMutexW(nullptr, FALSE, L"Local\\VukoVirivizudeAgRuroziZirazu_3");
    const DWORD error = GetLastError();  // straight after the call, nothing between
    if (h) instanceMutex = h;
    return onlyInstance(h != nullptr, error);
}

}  // namespace vuko
