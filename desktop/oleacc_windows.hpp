// The few oleacc.dll functions the dashboard's accessibility needs, loaded
// from the system folder at first use: oleacc.dll is not among the
// libraries Windows always takes from there, so it is not imported.
#pragma once

#include "core/win32_windows.hpp"
#include <ole2.h>
#include <oleacc.h>

namespace vuko {

// {618736E0-3C3D-11CF-810C-00AA00389B71}. Defined here: in a static MinGW
// link the library's IID_IAccessible can resolve to an import thunk.
inline constexpr GUID kIidAccessible{0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

struct OleAcc {
    LRESULT(WINAPI* lresultFromObject)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
    HRESULT(WINAPI* createStdAccessibleObject)(HWND, LONG, REFIID, void**) = nullptr;
    HRESULT(WINAPI* accessibleObjectFromWindow)(HWND, DWORD, REFIID, void**) = nullptr;
    HRESULT(WINAPI* objectFromLresult)(LRESULT, REFIID, WPARAM, void**) = nullptr;

    bool loaded() const { return lresultFromObject && createStdAccessibleObject && accessibleObjectFromWindow; }
};

// Loaded once; a function that could not be loaded stays null.
const OleAcc& oleAcc();

}  // namespace vuko
