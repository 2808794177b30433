// One normal instance per user logon: the owner of a named mutex.
#pragma once

#include "core/single_instance.hpp"
#include "core/win32_windows.hpp"

namespace vuko {

// The dashboard window's class, also the name by which a second start
// finds the running instance's window.
inline constexpr wchar_t kDesktopWindowClass[] = L"VukoVirivizudeNetworkMonitorDesktop3";
// A second start's request to that window, sent: the window answers
// whether it was shown or its instance is ending (0: it did not take it).
inline constexpr UINT kShowRequestMessage = WM_APP + 4;
inline constexpr LRESULT kShowAnswerShown = 1;
inline constexpr LRESULT kShowAnswerEnding = 2;

class InstanceMutex {
public:
    InstanceMutex() = default;
    InstanceMutex(const InstanceMutex&) = delete;
    InstanceMutex& operator=(const InstanceMutex&) = delete;
    // The handle is never closed: ownership ends with the process, after
    // every task of it has stopped, so a new instance never starts while
    // an old task may still write a file.
    ~InstanceMutex() = default;

    // True when this process took the mutex (onlyInstance); false when
    // another instance holds it or it could not be opened. Tried again,
    // it takes the mutex of an instance that has ended meanwhile.
    bool take();

private:
    HANDLE handle_ = nullptr;
    bool owned_ = false;
};

// Asks the running instance's window, found by its class, to show itself.
ShowAnswer askRunningInstanceToShow();

}  // namespace vuko
