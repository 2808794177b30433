#include "core/single_instance_windows.hpp"

#include "core/win32_windows.hpp"

namespace vuko {

namespace {
// Never closed: the mutex lives as long as the process.
HANDLE instanceMutex = nullptr;
}  // namespace

bool takeSingleInstance() {
    HANDLE h = CreateMutexW(nullptr, FALSE, L"Local\\VukoVirivizudeAgRuroziZirazu_3");
    const DWORD error = GetLastError();  // straight after the call, nothing between
    if (!h) return true;
    instanceMutex = h;
    return error != ERROR_ALREADY_EXISTS;
}

}  // namespace vuko
