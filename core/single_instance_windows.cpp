#include "core/single_instance_windows.hpp"

namespace vuko {

namespace {
constexpr wchar_t kInstanceMutexName[] = L"Local\\VukoVirivizudeAgRuroziZirazu_3";
// Long enough for a window thread busy with a frame or a save.
constexpr UINT kShowRequestTimeoutMs = 5000;
}  // namespace

bool InstanceMutex::take() {
    if (owned_) return true;
    // Made by the first try, not with the object: the installer's runs,
    // elevated, must not create a mutex that a normal start cannot open.
    if (!handle_) handle_ = CreateMutexW(nullptr, FALSE, kInstanceMutexName);
    const DWORD waited = handle_ ? WaitForSingleObject(handle_, 0) : WAIT_FAILED;
    owned_ = onlyInstance(handle_ != nullptr, waited);
    return owned_;
}

ShowAnswer askRunningInstanceToShow() {
    const HWND window = FindWindowW(kDesktopWindowClass, nullptr);
    if (!window) return ShowAnswer::NoWindow;
    // This start has the user's last input; the instance may take the
    // foreground from it.
    DWORD owner = 0;
    if (GetWindowThreadProcessId(window, &owner)) AllowSetForegroundWindow(owner);
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, kShowRequestMessage, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kShowRequestTimeoutMs,
                             &answer))
    {
        // Gone meanwhile (ended), or refused: elevated, another account,
        // hung. A refusing window that is in view needs no raising.
        if (!IsWindow(window)) return ShowAnswer::NoWindow;
        return IsWindowVisible(window) && !IsIconic(window) ? ShowAnswer::Shown : ShowAnswer::Refused;
    }
    if (LRESULT(answer) == kShowAnswerShown) return ShowAnswer::Shown;
    if (LRESULT(answer) == kShowAnswerEnding) return ShowAnswer::Ending;
    return ShowAnswer::Refused;
}

}  // namespace vuko
